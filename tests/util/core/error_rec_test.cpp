/*
 * Checks the error record and the code list behind it: numbers, names, severities, colours,
 * messages and the log entry. The severity follows from the first two letters of a code's name,
 * and it decides when SetErrorIfFirst, CombineError and KeepFirstError replace what a record
 * holds. They differ in which other fields they carry over. Two tests use process-wide state, the
 * pending I/O result and the global log, and so clear or close it themselves.
 */
#include "util/core/error_rec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "util/core/error_messages.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "common/temp_folder.h"

namespace tarvik {
namespace {

// Sets code and message directly, without SetError, so the message is the one given and no recipe
// is involved.
tErrorRec Rec(TErrorCode code, std::string message = "m") {
  tErrorRec r;
  r.ErrCode = code;
  r.EMessage = std::move(message);
  return r;
}

// Code numbers are fixed by the stored format: check the list against the published numbers.
TEST(ErrorCodes, NumbersOfNamedCodes) {
  // The samples are spread over the list to catch a shift. If a code inserted between 536 and 1162
  // pushed the later ones up by one, the first five lines would still hold and eiSIM_SimulDone
  // would become 1163.
  EXPECT_EQ(ebIOF_FileNotFound, 15);
  EXPECT_EQ(egGEN_SystemException, 45);
  EXPECT_EQ(efIOF_Generic_IOError, 73);
  EXPECT_EQ(efIOF_LineTooLong, 74);
  EXPECT_EQ(edREG_NoErrors, 536);
  EXPECT_EQ(eiSIM_SimulDone, 1162);
  EXPECT_EQ(efSIM_SimulAborted, 1163);
  EXPECT_EQ(ecLast, 1293);
}

// Codes are plain ints so that numbers without a named code, such as 60000, can be passed too; a
// lookup must check its range before it uses them.
TEST(ErrorSeverity, FollowsThePrefixOfTheName) {
  const struct {
    int code;
    tErrorSeverity severity;
  } cases[] = {
      {0, esNone},           // ecNone
      {15, esBlocking},      // ebIOF_FileNotFound
      {45, esSerious},       // egGEN_SystemException
      {74, esFatal},         // efIOF_LineTooLong
      {23, esWarning},       // ewIOF_DotInFileName
      {536, esWellDef},      // edREG_NoErrors
      {1162, esInfo},        // eiSIM_SimulDone
      {1163, esFatal},       // efSIM_SimulAborted
      {1293, esNone},        // ecLast
      {5, esNone},           // a reserved number without meaning
      {60000, esNone},       // beyond the list
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetErrorSeverity(static_cast<TErrorCode>(c.code)), c.severity) << c.code;
}

// The expected severity is rebuilt from the name, so list and severities check each other. A
// prefix not tested below, such as the "ec" of a reserved slot, must give esNone.
TEST(ErrorSeverity, EveryCodeOfTheListAgreesWithItsPrefix) {
  for (int code = 1; code < ecLast; ++code) {
    const std::string name = ErrorCodeName(static_cast<TErrorCode>(code), true);
    if (name.size() < 2) continue;
    tErrorSeverity expected = esNone;
    const std::string prefix = name.substr(0, 2);
    if (prefix == "eb") expected = esBlocking;
    if (prefix == "ef") expected = esFatal;
    if (prefix == "eg") expected = esSerious;
    if (prefix == "ew") expected = esWarning;
    if (prefix == "ed") expected = esWellDef;
    if (prefix == "ei") expected = esInfo;
    ASSERT_EQ(GetErrorSeverity(static_cast<TErrorCode>(code)), expected) << name;
  }
}

TEST(ErrorRecord, SeverityPredicatesAtTheBoundaries) {
  // HasNoFatalError is not the opposite of HasFatalError: a serious error answers false to both. A
  // well-defined result does the same for the ErrorOrWarning pair, so one call cannot be replaced
  // by negating the other.
  const tErrorRec serious = Rec(egGEN_SystemException);
  EXPECT_FALSE(serious.HasFatalError());
  EXPECT_FALSE(serious.HasNoFatalError());
  EXPECT_TRUE(serious.HasErrorOrWarning());

  const tErrorRec wellDef = Rec(edREG_NoErrors);
  EXPECT_FALSE(wellDef.HasErrorOrWarning());
  EXPECT_FALSE(wellDef.HasNoErrorOrWarning());

  EXPECT_TRUE(Rec(ewIOF_DotInFileName).HasWarning());
  EXPECT_TRUE(Rec(eiSIM_SimulDone).HasInfo());
  EXPECT_TRUE(Rec(ebIOF_FileNotFound).HasFatalError());
  EXPECT_TRUE(tErrorRec{}.IsEmpty());
  EXPECT_TRUE(tErrorRec{}.HasNoErrorOrWarning());
}

TEST(ErrorRecord, InitialValues) {
  const tErrorRec r;
  EXPECT_EQ(r.ErrCode, ecNone);
  EXPECT_EQ(r.RValue, -9999.0);
  EXPECT_EQ(r.IValue, -9999);
  EXPECT_EQ(r.DateVal, kDefaultDate);
  EXPECT_EQ(r.EState, 0u);
}

// Context and parameter survive, so a record used again still carries those of its earlier use
// unless the caller resets them.
TEST(ErrorRecord, SetErrorBuildsTheMessageAndKeepsOtherFields) {
  tErrorRec r;
  r.EContext = "ctx";
  r.ErrParam = 7;
  r.SetError(ebIOF_FileNotFound, {}, "a.txt");
  EXPECT_EQ(r.ErrCode, ebIOF_FileNotFound);
  EXPECT_EQ(r.EMessage, GetErrorMessage(ebIOF_FileNotFound, {}, "a.txt"));
  EXPECT_EQ(r.EContext, "ctx");
  EXPECT_EQ(r.ErrParam, 7);
}

TEST(ErrorRecord, SetErrorIfFirstReplacesOnlyByAMoreSevereCode) {
  tErrorRec r = Rec(efIOF_LineTooLong, "fatal");
  r.SetErrorIfFirst(ewIOF_DotInFileName);
  EXPECT_EQ(r.ErrCode, efIOF_LineTooLong);
  EXPECT_EQ(r.EMessage, "fatal");
  r.SetErrorIfFirst(efSIM_SimulAborted);  // same severity: kept
  EXPECT_EQ(r.ErrCode, efIOF_LineTooLong);

  tErrorRec w = Rec(ewIOF_DotInFileName, "warning");
  w.EContext = "ctx";
  w.EAdvice = "adv";
  w.EFileName = "f";
  // The string "ctx2" goes into the message; EContext keeps the "ctx" set before.
  w.SetErrorIfFirst(efIOF_LineTooLong, {}, "ctx2");
  EXPECT_EQ(w.ErrCode, efIOF_LineTooLong);
  EXPECT_EQ(w.EMessage, GetErrorMessage(efIOF_LineTooLong, {}, "ctx2"));
  EXPECT_EQ(w.EContext, "ctx");
  EXPECT_EQ(w.EAdvice, "adv");
  EXPECT_EQ(w.EFileName, "f");

  // An empty record accepts even an info code here, whereas KeepFirstError below refuses a code
  // that is no warning or error.
  tErrorRec empty;
  empty.SetErrorIfFirst(eiSIM_SimulDone);
  EXPECT_EQ(empty.ErrCode, eiSIM_SimulDone);
}

TEST(ErrorRecord, CombineAndKeepFirstError) {
  tErrorRec held = Rec(ewIOF_DotInFileName, "w");
  tErrorRec fatal = Rec(efIOF_LineTooLong, "f");
  fatal.ErrIndex = 4;
  fatal.HelpContext = 9;
  fatal.RValue = 1.5;

  tErrorRec combined = held;
  combined.CombineError(fatal);
  EXPECT_EQ(combined.ErrCode, efIOF_LineTooLong);
  EXPECT_EQ(combined.ErrIndex, 4);  // a whole copy
  combined.CombineError(held);
  EXPECT_EQ(combined.ErrCode, efIOF_LineTooLong);

  // Unlike CombineError, KeepFirstError does not copy the position fields: the record had ErrIndex
  // 2 and the new error 4, and the result is 0. Message and RValue do come from the new error.
  tErrorRec kept = held;
  kept.ErrIndex = 2;
  kept.KeepFirstError(Rec(eiSIM_SimulDone, "i"));
  EXPECT_EQ(kept.ErrCode, ewIOF_DotInFileName);
  kept.KeepFirstError(fatal);
  EXPECT_EQ(kept.ErrCode, efIOF_LineTooLong);
  EXPECT_EQ(kept.EMessage, "f");
  EXPECT_EQ(kept.RValue, 1.5);
  EXPECT_EQ(kept.ErrIndex, 0);
  EXPECT_EQ(kept.HelpContext, 0);

  tErrorRec fromEmpty;
  fromEmpty.KeepFirstError(Rec(edREG_NoErrors));  // not a warning or error
  EXPECT_TRUE(fromEmpty.IsEmpty());
}

// The four setters together give 0x1E. SetSignificant and SetLEDOff then clear 0x06 and leave
// 0x18, so the warning and fatal marks stay.
TEST(ErrorRecord, EStateBits) {
  tErrorRec r;
  r.SetNotSignificant();
  r.SetLEDOn();
  r.SetWarning();
  r.SetFatalError();
  EXPECT_EQ(r.EState, 0x1Eu);
  r.SetSignificant();
  r.SetLEDOff();
  EXPECT_EQ(r.EState, 0x18u);
  r.ResetEState();
  EXPECT_EQ(r.EState, 0u);
}

TEST(ErrorRecord, FullMessageAndDisplayStr) {
  // FullMessage treats an info record as no error even with all these bits set, while DisplayStr
  // still prints it.
  tErrorRec info = Rec(eiSIM_SimulDone, "done");
  EXPECT_EQ(info.FullMessage(0xFF), T("NoError"));
  EXPECT_EQ(info.DisplayStr(0), "Error code: SIM_SimulDone, Severity = Info\r\nEMessage = done");
  EXPECT_EQ(tErrorRec{}.DisplayStr(1), T("NoError"));

  tErrorRec r = Rec(ewIOF_DotInFileName, "dot");
  r.EContext = "ctx";
  r.EAdvice = "adv";
  r.EState = 0x12;
  // The fields run year, month, day, hour, minute, hence 01/07/90 12:05. In the mask, bit 0
  // selects the message and 0x18 gives the code without the text lines; no date appears while
  // DateVal is kDefaultDate.
  r.DateVal = TDate{90, 7, 1, 12, 5, 0};
  EXPECT_EQ(r.FullMessage(0x1F),
            "01/07/90 12:05, ErrorCode = IOF_DotInFileName\r\nEMessage = dot\r\nEContext = ctx\r\nEAdvice = adv");
  EXPECT_EQ(r.FullMessage(1), "\r\nEMessage = dot");
  r.DateVal = kDefaultDate;
  EXPECT_EQ(r.FullMessage(0x18), "ErrorCode = IOF_DotInFileName");
  EXPECT_EQ(r.DisplayStr(1),
            "Error code: IOF_DotInFileName, Severity = Warning\r\nEMessage = dot\r\nEContext = ctx\r\n"
            "EAdvice = adv\r\nEState = $12");
}

TEST(ErrorCodeNames, NamesAndLookupIgnoringCase) {
  EXPECT_EQ(ErrorCodeName(static_cast<TErrorCode>(15), false), "IOF_FileNotFound");
  EXPECT_EQ(ErrorCodeName(static_cast<TErrorCode>(15), true), "ebIOF_FileNotFound");
  EXPECT_EQ(ErrorCodeName(ecNone, true), "");
  EXPECT_EQ(ErrorCodeName(ecLast, true), "");

  // The prefix is optional and case does not count. Unknown text, empty text and a bare prefix all
  // give 0, which is ecNone.
  const struct {
    const char* text;
    int code;
  } cases[] = {
      {"IOF_FileNotFound", 15},   {"ebIOF_FileNotFound", 15}, {"EBIOF_FILENOTFOUND", 15},
      {"iof_filenotfound", 15},   {"SIM_SimulDone", 1162},    {"efSIM_SimulAborted", 1163},
      {"NoSuchCodeAtAll", 0},     {"", 0},                    {"ew", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorCodeFromName(c.text), c.code) << c.text;

  // Every name reads back to its own code.
  for (int code = 1; code < ecLast; ++code) {
    const std::string name = ErrorCodeName(static_cast<TErrorCode>(code), true);
    if (!name.empty()) {
      ASSERT_EQ(ErrorCodeFromName(name), code) << name;
    }
  }
}

TEST(ErrorCodeNames, SeverityNamesAndColours) {
  EXPECT_EQ(SeverityName(esNone), "");
  EXPECT_EQ(SeverityName(esInfo), "Info");
  EXPECT_EQ(SeverityName(esWarning), "Warning");
  EXPECT_EQ(SeverityName(esFatal), "Fatal");
  EXPECT_EQ(SeverityName(esBlocking), "Blocking");

  // Differs from the fixed colours below, so a match proves that the argument was passed through.
  const uint32_t infoColour = 0xABCDEF;
  EXPECT_EQ(GetErrorColor(egGEN_SystemException, infoColour), 0u);
  EXPECT_EQ(GetErrorColor(edREG_NoErrors, infoColour), 0x008000u);
  EXPECT_EQ(GetErrorColor(ecNone, infoColour), 0x008000u);
  EXPECT_EQ(GetErrorColor(eiSIM_SimulDone, infoColour), infoColour);
  EXPECT_EQ(GetErrorColor(ewIOF_DotInFileName, infoColour), 0x0080FFu);
  EXPECT_EQ(GetErrorColor(efIOF_LineTooLong, infoColour), 0x0000FFu);
  EXPECT_EQ(Rec(ebIOF_FileNotFound).FColor(infoColour), 0x0000FFu);
}

TEST(ErrorRecord, IOResultToErrorRec) {
  // Clears what earlier code may have left pending, which would otherwise count as an error in the
  // call with 0.
  TakePendingIOResult();
  tErrorRec none = IOResultToErrorRec(0, "reading", "a.txt");
  EXPECT_TRUE(none.IsEmpty());
  EXPECT_EQ(none.EContext, "reading");
  EXPECT_EQ(none.EFileName, "a.txt");

  SetPendingIOResult(2);
  tErrorRec notFound = IOResultToErrorRec(2, "reading", "a.txt");
  EXPECT_EQ(notFound.ErrCode, 15);
  EXPECT_EQ(notFound.EMessage, T("FileXXNotFound", {"a.txt"}));
  EXPECT_EQ(TakePendingIOResult(), 0);  // read and cleared

  // A pending result counts even though the argument is 0: 33 becomes efIOF_LineTooLong, with the
  // context used in the message.
  SetPendingIOResult(33);
  tErrorRec tooLong = IOResultToErrorRec(0, "line 3", "b.txt");
  EXPECT_EQ(tooLong.ErrCode, 74);
  EXPECT_EQ(tooLong.EMessage, GetErrorMessage(efIOF_LineTooLong, {}, "line 3"));

  // The argument goes before the pending result: the text is that of 5, not of 100.
  SetPendingIOResult(100);
  tErrorRec generic = IOResultToErrorRec(5, "ctx", "c.txt");
  EXPECT_EQ(generic.ErrCode, 73);
  EXPECT_EQ(generic.EMessage, FileErrorText(5));
  EXPECT_EQ(generic.EContext, "ctx");
  EXPECT_EQ(generic.EFileName, "c.txt");
}

TEST(ErrorRecord, AssignAndMoveKeepTheReceiverPosition) {
  tErrorRec src = Rec(ewIOF_DotInFileName, "w");
  src.ErrIndex = 3;
  src.HelpContext = 8;
  src.EFileName = "f";
  src.DateVal = TDate{1, 2, 3, 4, 5, 6};

  const tErrorRec assigned = tErrorRec::Assign(src);
  EXPECT_EQ(assigned.ErrCode, ewIOF_DotInFileName);
  EXPECT_EQ(assigned.EFileName, "f");
  EXPECT_EQ(assigned.DateVal, src.DateVal);
  EXPECT_EQ(assigned.ErrIndex, 0);
  EXPECT_EQ(assigned.HelpContext, 0);

  // The receiver keeps its own 11 and 12, whereas Assign starts from 0. The source is reset to its
  // initial values, so it must not be read for the old error afterwards.
  tErrorRec dest;
  dest.ErrIndex = 11;
  dest.HelpContext = 12;
  MoveErrorRec(dest, src);
  EXPECT_EQ(dest.ErrCode, ewIOF_DotInFileName);
  EXPECT_EQ(dest.EMessage, "w");
  EXPECT_EQ(dest.ErrIndex, 11);
  EXPECT_EQ(dest.HelpContext, 12);
  EXPECT_TRUE(src.IsEmpty());
  EXPECT_TRUE(src.EMessage.empty());
  EXPECT_EQ(src.ErrIndex, 0);
  EXPECT_EQ(src.IValue, -9999);
}

TEST(ErrorRecord, LogErrorRecWritesFileContextAndMessage) {
  namespace fs = std::filesystem;
  const test::TTempFolder tmp;
  const std::string dir = tmp.Dir();
  auto log = std::make_unique<TLogFile>(dir, 16, 20, 5, 5);
  ASSERT_TRUE(log->IsOpen());
  // Taken now because log is null after the move below.
  const std::string file = log->FileName();
  SetGlobalLog(std::move(log));

  LogErrorRec(tErrorRec{}, 0);  // nothing for an empty record
  tErrorRec r = Rec(ewIOF_DotInFileName, "the message");
  r.EFileName = "f.txt";
  r.EContext = "line 4";
  LogErrorRec(r, 0);
  // Read while the log is still open, so LogErrorRec must have brought its text to the file by the
  // time it returns.
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  CloseGlobalLog();

  const std::string logged = text.str();
  EXPECT_NE(logged.find("ErrorLog"), std::string::npos) << logged;
  EXPECT_NE(logged.find("Warning"), std::string::npos) << logged;
  EXPECT_NE(logged.find("Error while reading f.txt"), std::string::npos) << logged;
  EXPECT_NE(logged.find("line 4"), std::string::npos) << logged;
  EXPECT_NE(logged.find("the message"), std::string::npos) << logged;
}

TEST(ErrorOptions, ThirtyTwoBitSet) {
  constexpr tErrOptions opts = eoDialog | eoParam3;
  static_assert(opts.Bits() == ((1u << 1) | (1u << 14)));
  EXPECT_TRUE(opts.Contains(eoDialog));
  EXPECT_FALSE(opts.Contains(eoAddComm));
  EXPECT_TRUE(tErrOptions{}.IsEmpty());
  EXPECT_EQ(tErrOptions::FromBits(opts.Bits()), opts);
  tErrOptions o = eoAddComm;
  // Include must return the set itself, not a copy: otherwise Exclude would act on the copy and
  // eoAddComm would stay in o. What remains is bit 21, eoLast.
  o.Include(eoLast).Exclude(eoAddComm);
  EXPECT_EQ(o.Bits(), 1u << 21);
}

}  // namespace
}  // namespace tarvik
