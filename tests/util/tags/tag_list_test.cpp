/*
 * Tests the writing and reading of objects as lines of the form Name=Value, through a list of
 * typed elements bound to the variables of the object. SetTagList declares the elements, and Write
 * and Read then walk that list; reading finds the element by name, skips undeclared lines with the
 * deeper lines below them, and stops at the end line or at a chosen last tag. Many tests go
 * through TSample with WriteText and ReadText, while others drive single elements or bare lists on
 * streams held in memory. The running version, the thread's counters and settings, and GlobalTexts
 * are shared between tests, so a test sets what it relies on.
 */
#include "util/tags/tag_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/developer_boxes.h"
#include "util/core/error_list.h"
#include "util/core/global_vars.h"
#include "util/core/object_utils.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tag_reader.h"
#include "util/tags/tagged_object.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {
namespace {

// An object with one field of every scalar kind.
class TSample : public TTaggedObject {
 public:
  // The class name is a parameter because the rewriting of old tag names depends on it: tests pose
  // as TMLTable, TBattery or TVCalcul this way.
  explicit TSample(std::string className = "TSample") : fClassName(std::move(className)) {}
  std::string_view ClassName() const override { return fClassName; }

  void SetTagList(int options) override {
    // The base call has to come first, since the lines below already use TagList. The elements
    // keep the addresses of the members, so the object must stay in place as long as its list is
    // used. The order of the calls is the order of the lines written.
    TTaggedObject::SetTagList(options);
    const int ind = TagList->NSPIndent;
    TagList->AddNew<TTagVersion>("Version", &fVersion, ind, false);
    TagList->AddNew<TTagBool>("UseRelHum", &UseRelHum, ind);
    TagList->AddNew<TTagByte>("NbModules", &NbModules, ind);
    TagList->AddNew<TTagSmallInt>("Offset", &Offset, ind, kTagOptHex);
    TagList->AddNew<TTagWord>("NbStrings", &NbStrings, ind);
    // An integer of value 0 normally writes no line; kTagOptWriteZero makes Flags the exception
    // here.
    TagList->AddNew<TTagLongWord>("Flags", &Flags, ind, kTagOptHex | kTagOptWriteZero);
    TagList->AddNew<TTagInteger>("NPoints", &NPoints, ind);
    TagList->AddNew<TTagInteger>("Colour", &Colour, ind, kTagOptHex);
    // An empty fEndTag leaves the list's own end text in place. Both fields are read when
    // SetTagList runs, so a test has to fill them before it calls Read or Write.
    if (!fEndTag.empty()) TagList->EndTag = fEndTag;
    TagList->LastTagToRead = fLastTagToRead;
  }

  bool UseRelHum = false;
  uint8_t NbModules = 0;
  int16_t Offset = 0;
  uint16_t NbStrings = 0;
  uint32_t Flags = 0;
  int32_t NPoints = 0;
  uint32_t Colour = 0;
  std::string fEndTag;
  std::string fLastTagToRead;

 private:
  std::string fClassName;
};

// The object is not const because Write changes it: the running version is stamped into it before
// the lines are written.
std::string WriteText(TTaggedObject& obj) {
  auto s = TDOSStr::FromString({}, dosCreate);
  obj.Write(*s);
  return s->TakeText();
}

// The stream ends with this call, so tests that look at the position or at the lines left over
// make their own.
tErrorRec ReadText(TTaggedObject& obj, const std::string& text) {
  auto s = TDOSStr::FromString(text);
  return obj.Read(*s);
}

// The values sit at edges: -1 shows the 16 bits of Offset as $FFFF, 65535 is the largest Word, and
// the zero in Flags must still give a line.
void FillSample(TSample& s) {
  s.UseRelHum = true;
  s.NbModules = 24;
  s.Offset = -1;
  s.NbStrings = 65535;
  s.Flags = 0;
  s.NPoints = -123456;
  s.Colour = 0x00FF8000;
}

// ---- Writing ----

TEST(TagList, WritesEveryScalarKindAndTheEndLine) {
  // Write stamps this version into the object, so it decides the first line of the expected text.
  SetRuntimeVersion(TVersion(7, 4, 12));
  TSample s;
  FillSample(s);
  EXPECT_EQ(WriteText(s),
            "Version=7.4.12\r\n"
            "UseRelHum=True\r\n"
            "NbModules=24\r\n"
            "Offset=$FFFF\r\n"
            "NbStrings=65535\r\n"
            "Flags=$00\r\n"
            "NPoints=-123456\r\n"
            "Colour=$00FF8000\r\n"
            "EndTags\r\n");
}

TEST(TagList, RoundTripIsByteForByte) {
  TSample a;
  FillSample(a);
  a.NSPIndent = 2;
  const std::string first = WriteText(a);
  TSample b;
  // The depth is no part of the text read; b needs the same one for its own output to match the
  // first.
  b.NSPIndent = 2;
  tErrorRec rec = ReadText(b, first);
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  EXPECT_EQ(b.UseRelHum, true);
  EXPECT_EQ(b.NbModules, 24);
  EXPECT_EQ(b.Offset, -1);
  EXPECT_EQ(b.NbStrings, 65535);
  EXPECT_EQ(b.NPoints, -123456);
  EXPECT_EQ(b.Colour, 0x00FF8000u);
  // Comparing the second output also covers the fields not checked one by one above, such as
  // Flags.
  EXPECT_EQ(WriteText(b), first);
  // Body two spaces deep, end line at column 0.
  EXPECT_EQ(first.substr(0, 2), "  ");
  EXPECT_NE(first.find("\r\nEndTags\r\n"), std::string::npos);
}

TEST(TagList, ZeroIntegersWriteNoLineAndKeepTheVariableOnRead) {
  SetRuntimeVersion(TVersion(7, 4, 12));
  TSample a;  // all zero, Flags written because of bit 2
  std::string text = WriteText(a);
  EXPECT_EQ(text, "Version=7.4.12\r\nUseRelHum=False\r\nFlags=$00\r\nEndTags\r\n");
  // The text has no NPoints line, so nothing resets the 77. An object to be read into therefore
  // has to start from its defaults, or old values stay where a zero was stored.
  TSample b;
  b.NPoints = 77;
  ReadText(b, text);
  EXPECT_EQ(b.NPoints, 77);
}

struct ScalarCase {
  const char* name;
  int options;
  // ANDed with the value before it is written; all ones leave the value as it is.
  uint32_t mask;
  uint32_t value;
  const char* line;  // expected line, "" for none
};

TEST(TagList, IntegerKindsValueTexts) {
  // 4100 is 4096 plus 4, and that bit 2 alone makes the zero give a line. In the last case the
  // mask cuts 255 down to 255 & 15 = 15.
  const ScalarCase cases[] = {
      {"Flags", 4100, 0xFFFFFFFF, 0, "Flags=$00"},
      {"Flags", 4096, 0xFFFFFFFF, 0, ""},
      {"Flags", 4096, 0xFFFFFFFF, 0x1234, "Flags=$1234"},
      {"Flags", 0, 0xFFFFFFFF, 4000000000u, "Flags=4000000000"},
      {"Flags", 8192, 15, 255, "Flags=15"},
  };
  for (const auto& c : cases) {
    uint32_t v = c.value;
    TTagLongWord e(c.name, &v, 0, c.options, c.mask);
    auto s = TDOSStr::FromString({}, dosCreate);
    int r = e.WriteTag(*s);
    std::string expected = *c.line ? std::string(c.line) + "\r\n" : std::string();
    EXPECT_EQ(s->Text(), expected) << c.line;
    // WriteTag returns the characters written with the line end, so "Flags=$00" counts 9 + 2 = 11,
    // and no line counts 0.
    EXPECT_EQ(r, static_cast<int>(expected.size()));
  }
}

TEST(TagList, MaskedByteKeepsTheBitsOutsideTheMask) {
  uint8_t v = 255;
  TTagByte e("Bits", &v, 0, kTagOptMasked, 15);
  auto w = TDOSStr::FromString({}, dosCreate);
  e.WriteTag(*w);
  EXPECT_EQ(w->Text(), "Bits=15\r\n");
  // The 3 read replaces the low four bits only: 240 has none of them set, so the result is 240 + 3
  // = 243.
  v = 240;
  e.Field = "3";
  // The value is taken from Field, which is already filled, so an empty stream is enough for
  // ReadTag.
  auto r = TDOSStr::FromString({});
  e.ReadTag(*r);
  EXPECT_EQ(v, 243);
}

TEST(TagList, BoolAndIntegerReading) {
  struct {
    const char* text;
    bool expected;
  } bools[] = {{"TRUE", true}, {"  true ", true}, {"True", true}, {"1", false}, {"yes", false}, {"", false}};
  for (const auto& c : bools) {
    // Starting from the opposite value makes a SetVar that leaves the variable alone fail the
    // check.
    bool v = !c.expected;
    TTagBool e("B", &v, 0);
    e.Field = c.text;
    EXPECT_TRUE(e.SetVar().IsEmpty());
    EXPECT_EQ(v, c.expected) << c.text;
  }
  int32_t i = 5;
  TTagInteger ie("I", &i, 0);
  // An empty value sets 0, unlike a missing line, which leaves the variable alone.
  ie.Field = "";
  ie.SetVar();
  EXPECT_EQ(i, 0);
}

// A field given twice keeps its first value, as it always did; with another value the reading says so, by the
// field, both values and the line; the same line twice is harmless and says nothing.
TEST(TagList, AFieldGivenTwiceWithAnotherValueIsTold) {
  // The second line gives in turn another value, the same value, and a different field; the first
  // of these is the one that warns.
  struct {
    const char* Second;
    bool Told;
  } cases[] = {{"NPoints=4000", true}, {"NPoints=400", false}, {"NbStrings=7", false}};
  // The message's own text, so that its arguments show.
  std::unique_ptr<TTexts> saved = std::move(GlobalTexts);
  GlobalTexts = std::make_unique<TTexts>();
  (void)GlobalTexts->ReadText("Err;XXGivenTwiceYYLineZZFirstWWKept;{1} given twice: {2} at line {3} left aside, the "
                              "first value {4} kept\n");
  for (const auto& c : cases) {
    TSample s;
    const tErrorRec rec = ReadText(s, "NPoints=400\r\n" + std::string(c.Second) + "\r\nEndTags\r\n");
    EXPECT_EQ(s.NPoints, 400) << c.Second;
    EXPECT_FALSE(rec.HasFatalError()) << rec.EMessage;
    EXPECT_EQ(rec.HasWarning(), c.Told) << c.Second << ": " << rec.EMessage;
    if (c.Told) {
      for (const char* part : {"NPoints given twice", "4000", "400", "line 2"})
        EXPECT_NE(rec.EMessage.find(part), std::string::npos) << part << " in " << rec.EMessage;
    }
  }
  GlobalTexts = std::move(saved);
}

TEST(TagList, VersionElement) {
  TVersion v(6, 8, 3);
  // The last argument limits the text to major and minor, so the release 3 is not written.
  TTagVersion minor("Version", &v, 0, true);
  auto w = TDOSStr::FromString({}, dosCreate);
  minor.WriteTag(*w);
  EXPECT_EQ(w->Text(), "Version=6.8\r\n");
  // Where a dot is missing the digits are taken one by one: "741" is 7, 4, 1 and "6.81" is 6, 8,
  // 1. A two-digit release such as 12 therefore needs its dot.
  const struct {
    const char* text;
    int major, minor_, release;
  } cases[] = {{"7.4.12", 7, 4, 12}, {"741", 7, 4, 1}, {"6.81", 6, 8, 1}};
  for (const auto& c : cases) {
    TVersion r;
    TTagVersion e("Version", &r, 0);
    e.Field = c.text;
    e.SetVar();
    EXPECT_EQ(r.Major, c.major) << c.text;
    EXPECT_EQ(r.Minor, c.minor_) << c.text;
    EXPECT_EQ(r.Release, c.release) << c.text;
  }
}

// A negative SmallInt written in hexadecimal reads back as itself; out-of-range hexadecimal texts give 0 and the
// range error instead of a truncated value.
TEST(TagList, HexadecimalRangesHold) {
  int16_t si = -2;
  TTagSmallInt e("S", &si, 0, kTagOptHex);
  auto w = TDOSStr::FromString({}, dosCreate);
  e.WriteTag(*w);
  EXPECT_EQ(w->Text(), "S=$FFFE\r\n");
  si = 0;
  // $FFFE is 65534, beyond the largest SmallInt. It has to be taken as 16 bits, 65534 - 65536 =
  // -2, and not refused as out of range.
  e.Field = "$FFFE";
  auto r = TDOSStr::FromString({});
  e.ReadTag(*r);
  EXPECT_EQ(si, -2);

  // The error bits belong to the thread, so they are cleared before the check and again after it.
  ThreadGlobalVars().ErrStr = 0;
  uint8_t b = 7;
  TTagByte be("B", &b, 0, kTagOptHex);
  // $1FF is 511, above the 255 a byte can hold; keeping the low eight bits would give 255 instead
  // of the 0 expected.
  be.Field = "$1FF";
  be.ReadTag(*r);
  EXPECT_EQ(b, 0);
  // 10 is 8 + 2, and comparing with 10 asks for both bits; a plain non-zero test would accept
  // either one.
  EXPECT_EQ(ThreadGlobalVars().ErrStr & 10, 10);
  ThreadGlobalVars().ErrStr = 0;
}

// The undefined value must not be written as an empty text that reads back as 0.
TEST(TagList, UndefinedIntegerSurvivesBlankDisplaySetting) {
  // The display setting belongs to the thread, so it is put back as soon as the line has been
  // written.
  uint8_t saved = ThreadGlobalVars().NA_Val_Use;
  ThreadGlobalVars().NA_Val_Use = 1;  // -9999 shown as blanks
  int32_t v = -9999;
  TTagInteger e("N", &v, 0);
  auto w = TDOSStr::FromString({}, dosCreate);
  e.WriteTag(*w);
  ThreadGlobalVars().NA_Val_Use = saved;
  EXPECT_EQ(w->Text(), "N=-9999\r\n");
  v = 0;
  e.Field = "-9999";
  e.SetVar();
  EXPECT_EQ(v, -9999);
}

TEST(TagList, InactiveElementAndLastTagToReadWhenWriting) {
  SetRuntimeVersion(TVersion(7, 4, 12));
  TSample a;
  FillSample(a);
  // WriteTagList is called directly here, so the version is filled in by hand instead of being
  // stamped by Write.
  a.fVersion = TVersion(7, 4, 12);
  a.SetTagList(0);
  a.TagList->GetTagByName("NbModules")->TagOptions |= kTagOptInactive;
  auto w = TDOSStr::FromString({}, dosCreate);
  // When writing, the last tag is included and the elements after it are left out: Flags, NPoints
  // and Colour give no line. The end line is still written.
  a.TagList->LastTagToRead = "NbStrings";
  a.TagList->WriteTagList(*w, 0);
  EXPECT_EQ(w->Text(), "Version=7.4.12\r\nUseRelHum=True\r\nOffset=$FFFF\r\nNbStrings=65535\r\nEndTags\r\n");
}

TEST(TagList, EndTagPlacement) {
  for (int indent : {0, 2, 6}) {
    TTagList list(nullptr, indent);
    auto w = TDOSStr::FromString({}, dosCreate);
    list.WriteEndTag(*w, 0);
    // The end line stands two columns left of the body but not before column 0: 6 gives 4 blanks,
    // while 2 and 0 give none.
    EXPECT_EQ(w->Text(), std::string(indent > 2 ? indent - 2 : 0, ' ') + "EndTags\r\n");
    // Writing the end line also moves the list's own depth back by 2, and this goes below zero: 0
    // becomes -2.
    EXPECT_EQ(list.NSPIndent, indent - 2);
  }
  TTagList list(nullptr, 4);
  auto w = TDOSStr::FromString({}, dosCreate);
  list.WriteEndTag(*w, kTagListEndAtIndent);
  EXPECT_EQ(w->Text(), "    EndTags\r\n");
  // A list with an empty end text writes no end line and returns 0.
  list.EndTag.clear();
  EXPECT_EQ(list.WriteEndTag(*w, 0), 0);
}

// ---- Reading ----

TEST(TagList, LineParsing) {
  // The line is split at the first '=', so a value may contain others. Blanks around name and
  // value are removed, and so is the no-break space, given here by its two UTF-8 bytes. Without
  // '=' the value is empty.
  const struct {
    const char* line;
    const char* name;
    const char* value;
  } cases[] = {
      {"  Name=Value", "Name", "Value"},
      {"Name = a=b ", "Name", "a=b"},
      {"Name=", "Name", ""},
      {"Name", "Name", ""},
      {"\xC2\xA0Name\xC2\xA0=\xC2\xA0v", "Name", "v"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TTagList::GetTagNameFromLine(c.line), c.name) << c.line;
    EXPECT_EQ(TTagList::GetTagValueFromLine(c.line), c.value) << c.line;
  }
  // Option 1 cuts the name at the underscore, so that the part before it can be looked up.
  EXPECT_EQ(TTagList::GetTagNameFromLine("PVObject_Site=pvSite", 1), "PVObject");
  EXPECT_EQ(TTagList::GetNIndentFromLine("    x=1"), 4);
}

// The sample declares neither NPoints_Old nor "NbStrings,extra", so what follows the '_' or the
// ',' is dropped and the short name is found.
TEST(TagList, NamesMatchIgnoringCaseSpacesAndSuffix) {
  TSample b;
  tErrorRec rec = ReadText(b,
                           "  userelhum =  TRUE\r\n"
                           "NBMODULES=12\r\n"
                           "NPoints_Old=42\r\n"
                           "NbStrings,extra=7\r\n"
                           "EndTags\r\n");
  EXPECT_TRUE(rec.IsEmpty());
  EXPECT_TRUE(b.UseRelHum);
  EXPECT_EQ(b.NbModules, 12);
  EXPECT_EQ(b.NPoints, 42);
  EXPECT_EQ(b.NbStrings, 7);
}

// Pos_Y has no element of its own and falls back to Pos, which gives 2. Pos_X must reach its own
// element, so the long name is declared before the short one.
TEST(TagList, FullNameEarlierInTheListWinsOverTheShortName) {
  int32_t a = 0, b = 0;
  TTagList list;
  list.AddNew<TTagInteger>("Pos_X", &a, 0);
  list.AddNew<TTagInteger>("Pos", &b, 0);
  auto s = TDOSStr::FromString("Pos_X=1\r\nPos_Y=2\r\nEndTags\r\n");
  list.ReadTagList(*s);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

TEST(TagList, UndeclaredBlocksAreSkippedByIndentation) {
  ThreadGlobalVars().NTagsSkipped = 0;
  TSample b;
  b.NSPIndent = 2;
  // Unknown stands at depth 2, so the lines at depths 4 and 6 below it belong to it, and
  // NbModules=5, back at depth 2, ends the skip. Other opens a second block at the same depth,
  // which the empty line closes before NbStrings.
  tErrorRec rec = ReadText(b,
                           "  UseRelHum=True\r\n"
                           "  Unknown=1\r\n"
                           "    NbModules=99\r\n"
                           "      Deeper=3\r\n"
                           "  NbModules=5\r\n"
                           "  Other\r\n"
                           "    NPoints=1\r\n"
                           "\r\n"
                           "    NbStrings=9\r\n"
                           "EndTags\r\n");
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  EXPECT_EQ(b.NbModules, 5);  // the copy inside the skipped block is ignored
  EXPECT_EQ(b.NPoints, 0);    // inside the second block
  EXPECT_EQ(b.NbStrings, 9);  // the empty line ended the block
  EXPECT_TRUE(b.TagList->EndTagFound);
  // Both skips were counted, then reset by the next element read (count not above 5).
  EXPECT_EQ(ThreadGlobalVars().NTagsSkipped, 0);
}

TEST(TagList, SkipCountAndSilentNames) {
  // The count belongs to the thread, not to the list, so it starts from whatever an earlier test
  // left.
  ThreadGlobalVars().NTagsSkipped = 0;
  TSample b;
  // A1 to A6 stand at the same depth and make six skips. EndOfSomething and TypeUnitER are not
  // counted, and the indented lines after them are read as usual.
  ReadText(b,
           "A1=1\r\nA2=1\r\nA3=1\r\nA4=1\r\nA5=1\r\nA6=1\r\n"
           "EndOfSomething\r\n"
           "  NbModules=3\r\n"
           "TypeUnitER=2\r\n"
           "  NbStrings=4\r\n"
           "UseRelHum=True\r\n");
  // Six counted skips: more than 5, so the reads after them do not reset the count.
  EXPECT_EQ(ThreadGlobalVars().NTagsSkipped, 6);
  EXPECT_EQ(b.NbModules, 3);  // "End..." names skip no block
  EXPECT_EQ(b.NbStrings, 4);  // silent legacy names skip no block
  EXPECT_TRUE(b.UseRelHum);
  ThreadGlobalVars().NTagsSkipped = 0;
}

// Blank lines at the end of a file are no tag: nothing is counted for them.
TEST(TagList, BlankLinesAtTheEndOfTheStreamAreNoSkippedTag) {
  ThreadGlobalVars().NTagsSkipped = 0;
  TSample b;
  ReadText(b, "NbModules=3\r\nUnknown=1\r\n\r\n\r\n");
  EXPECT_EQ(b.NbModules, 3);
  // Unknown counts one. No element is read after it, so nothing resets the count before this
  // check.
  EXPECT_EQ(ThreadGlobalVars().NTagsSkipped, 1);
  ThreadGlobalVars().NTagsSkipped = 0;
}

// The line that closes a skipped block is read again even when it is the last line of the stream.
TEST(TagList, EndLineAfterSkippedBlockAtTheEndOfTheStream) {
  TSample b;
  // The last line has no line end, so the stream is already exhausted when the skip gives
  // "EndTags" back. Testing for the end of the stream before taking that line would lose it.
  ReadText(b, "UseRelHum=True\r\nUnknown=1\r\n  x=2\r\nEndTags");
  EXPECT_TRUE(b.TagList->EndTagFound);
}

TEST(TagList, DoubledLineEndLineAndStops) {
  TSample b;
  // The first NbModules wins. "EndTags of the sample" is an end line although more text follows,
  // so NPoints after it is not read.
  ReadText(b, "NbModules=3\r\nNbModules=4\r\nEndTags of the sample\r\nNPoints=8\r\n");
  EXPECT_EQ(b.NbModules, 3);
  EXPECT_TRUE(b.TagList->EndTagFound);
  EXPECT_EQ(b.NPoints, 0);

  TSample c;
  // The last tag is itself read, $10 giving 16, and reading stops after it.
  c.fLastTagToRead = "Flags";
  ReadText(c, "Flags=$10\r\nNPoints=8\r\nEndTags\r\n");
  EXPECT_EQ(c.Flags, 16u);
  EXPECT_EQ(c.NPoints, 0);
}

TEST(TagList, NoKnownTag) {
  // A text with undeclared names and an empty one give the same record: what counts is that no
  // element was found.
  for (const char* text : {"Foo=1\r\nBar=2\r\n", ""}) {
    TSample b;
    tErrorRec rec = ReadText(b, text);
    EXPECT_EQ(rec.ErrCode, ewIOF_NoTagIdentified) << text;
    // The object is named by its class; a stored object is no component, so no component name follows.
    EXPECT_NE(rec.EMessage.find("TSample"), std::string::npos) << rec.EMessage;
    EXPECT_EQ(rec.EMessage.find("TSample ("), std::string::npos) << rec.EMessage;
  }
  // A list without an owner says so twice over: no owner, and no component behind it.
  TTagList list;
  int32_t nPoints = 0;
  list.AddNew<TTagInteger>("NPoints", &nPoints, 0);
  auto s = TDOSStr::FromString("Foo=1\r\n");
  const tErrorRec rec = list.ReadTagList(*s);
  EXPECT_EQ(rec.ErrCode, ewIOF_NoTagIdentified);
  EXPECT_NE(rec.EMessage.find("owner not assigned (Not assigned)"), std::string::npos) << rec.EMessage;
  // The table of the elements names the list by the address text of the traces.
  EXPECT_EQ(list.DisplayStr(0).rfind("TagList = " + PointerToStr(&list) +
                                         "  for Owner class = owner not assigned,  1 elements\r\n", 0),
            0u)
      << list.DisplayStr(0);
}

// An element whose read gives a fixed record, to follow what the list returns.
class TTagFixedResult : public TTagElem {
 public:
  // There is no variable behind this element, hence the null address and the size 0 below.
  TTagFixedResult(std::string name, TErrorCode code) : TTagElem(std::move(name), nullptr, 0, 0), fCode(code) {}
  tErrorRec ReadTag(TDOSStr& stream) override {
    // The base handling of the line still takes place, so Field is filled as for other elements;
    // only the code and the text of the record are replaced.
    tErrorRec rec = ReadLineBase(stream);
    rec.ErrCode = fCode;
    rec.EMessage = "fixed";
    return rec;
  }
  uint32_t GetVarSize() const override { return 0; }
  TErrorCode fCode;
};

// The log texts name the storage kind by its code, which is empty for an element without a kind of its own; the
// one-line form answers every option with bit 0 set.
TEST(TagElem, DisplayStrNamesTheKindByItsCode) {
  TTagFixedResult none("Plain", ecNone);
  EXPECT_EQ(none.DisplayStr(0), "TagName = Plain\r\nField = \r\nVarType = \r\nOptions = $00");
  int32_t n = 3;
  // The last argument is the option word, which the one-line form shows again as HexStrI(4, 6).
  TTagInteger count("NPoints", &n, 0, 4);
  const std::string line = count.DisplayStr(1);
  EXPECT_EQ(line, "TagName = " + FixLengthLeft("NPoints", 20) + "VarType = " + FixLengthLeft("Integer", 12) +
                      "Options = " + HexStrI(4, 6));
  // 3 has bit 0 set and gives the same line; 2 has only bit 1 and gives an empty text.
  EXPECT_EQ(count.DisplayStr(3), line);
  EXPECT_EQ(count.DisplayStr(2), "");

  TTagList list;
  list.AddNew<TTagFixedResult>("Plain", ecNone);
  const std::string table = list.DisplayStr(0);
  EXPECT_NE(table.find(FixLengthLeft("Plain", 20) + " \r\n"), std::string::npos) << table;
}

// An earlier warning is not hidden by a later element read without error; a fatal one wins over both.
TEST(TagList, ReadReturnsTheMostSevereRecord) {
  TTagList list;
  list.AddNew<TTagFixedResult>("Warn", ewIOF_EndOfList);
  list.AddNew<TTagFixedResult>("Clean", ecNone);
  // Declared but absent from the text: an element that is not read adds nothing to the result.
  list.AddNew<TTagFixedResult>("Fatal", efIOF_Unimpl_SetVar);
  auto s = TDOSStr::FromString("Warn=1\r\nClean=1\r\nEndTags\r\n");
  EXPECT_EQ(list.ReadTagList(*s).ErrCode, ewIOF_EndOfList);

  // The second half turns the order round: the fatal record now comes first and the later warning
  // must not replace it.
  list.ClearAll();
  list.AddNew<TTagFixedResult>("Fatal", efIOF_Unimpl_SetVar);
  list.AddNew<TTagFixedResult>("Warn", ewIOF_EndOfList);
  auto s2 = TDOSStr::FromString("Fatal=1\r\nWarn=1\r\nEndTags\r\n");
  tErrorRec rec = list.ReadTagList(*s2);
  EXPECT_EQ(rec.ErrCode, efIOF_Unimpl_SetVar);
  // rfind with position 0 tests whether the message starts with this text, which names the line
  // where the fatal record arose.
  EXPECT_EQ(rec.EMessage.rfind("Read error in owner not assigned, line 1\r\nTagname = Fatal, Field = 1", 0), 0u);
}

// An element that reads its own line and meets a stream error says so in its record, in the log and, for the
// developer, in a warning that shows the line.
TEST(TagElem, ASelfReadLineThatFailsIsShownToTheDeveloper) {
  // Collects the boxes meant for the developer; the separator given here stands between the title
  // and the text of a box.
  test::TDeveloperBoxes bridge("|");
  int32_t n = 0;
  TTagInteger e("NPoints", &n, 0);
  // Makes the element take its line from the stream itself instead of using a Field filled by the
  // list.
  e.ReadObj = true;
  auto s = TDOSStr::FromString("NPoints=123456789\r\n");
  // Ten characters reach as far as "NPoints=12", which is the cut line the warning shows below.
  s->NByteMax = 10;  // the line is cut: the stream reports an input error
  const tErrorRec rec = e.ReadTag(*s);
  bridge.End();
  EXPECT_EQ(rec.ErrCode, efIOF_Generic_IOError);
  EXPECT_EQ(rec.ErrOldNo, 33);
  EXPECT_EQ(rec.EMessage.rfind("TagName=NPoints: ", 0), 0u) << rec.EMessage;
  // The read is counted although it failed.
  EXPECT_EQ(e.NRead, 1);
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0], "TTagElem.ReadTag|" + rec.EMessage + "\r\n\nLine length = 10\r\nNPoints=12");
}

TEST(TagList, LegacyTagNamesAreRewritten) {
  TSample table("TMLTable");
  int32_t field3D = 0;
  // The list is made by hand because one more element is added to it before reading.
  table.SetTagList(1);
  table.TagList->AddNew<TTagInteger>("NoField3D", &field3D, 0);
  // The old name is written with a small n: it is recognised whatever its case, here for the class
  // TMLTable, while the sample under its own name below keeps it.
  auto s = TDOSStr::FromString("noChampOmbre=4\r\nEndTags\r\n");
  table.TagList->ReadTagList(*s);
  EXPECT_EQ(field3D, 4);

  TSample other;
  other.SetTagList(1);
  EXPECT_EQ(other.TagList->ReplaceSpecificTags("  NoChampOmbre=4"), "  NoChampOmbre=4");
  // This replacement does not depend on the class, and it changes both occurrences, whatever their
  // case.
  EXPECT_EQ(other.TagList->ReplaceSpecificTags("Obj=TChampZoneRow tchampzonerow"), "Obj=TShdZoneRow TShdZoneRow");

  // The same old name means different things according to the version of the object, and from
  // 6.7.6 on the list it is kept. fVersion must therefore be known before such a line is
  // rewritten.
  const struct {
    TVersion version;
    const char* result;
  } battery[] = {{TVersion(6, 6, 7), "VMaxChargeRate=2"},
                 {TVersion(6, 7, 5), "VMax_Charge=2"},
                 {TVersion(6, 7, 6), "VMaxCharge=2"}};
  for (const auto& c : battery) {
    TSample bat("TBattery");
    bat.fVersion = c.version;
    bat.SetTagList(1);
    EXPECT_EQ(bat.TagList->ReplaceSpecificTags("VMaxCharge=2"), c.result);
  }
  TSample calc("TVCalcul");
  calc.SetTagList(1);
  // The name changes after the underscore; the part before it and the value stay.
  EXPECT_EQ(calc.TagList->ReplaceSpecificTags("PVObject_PVArray=pvArray"), "PVObject_PVMainArray=pvArray");
}

TEST(TagList, RenamedUndeclaredLineKeepsItsDepthSoTheNextFieldIsRead) {
  // NoChampOmbre becomes NoField3D, which this object does not declare: the line is skipped by its own depth,
  // and the field after it at the same depth is still read.
  TSample table("TMLTable");
  table.SetTagList(1);
  // If the renamed line lost its two blanks it would count as depth 0, and NPoints at depth 2
  // would be skipped as part of its block.
  auto s = TDOSStr::FromString("  NoChampOmbre=4\r\n  NPoints=7\r\n  EndTags\r\n");
  table.TagList->ReadTagList(*s);
  EXPECT_EQ(table.NPoints, 7);
}

TEST(TagList, ReadUpToEndTagAndSearchValue) {
  TTagList list;
  auto s = TDOSStr::FromString("a=1\r\n  b=2\r\nEndTags\r\nafter=3\r\n");
  EXPECT_TRUE(list.ReadUpToEndTag(*s).IsEmpty());
  // The end line has been consumed, so the caller goes on with the line after it.
  EXPECT_EQ(s->ReadLn(0, kStripSpaces), "after=3");

  TTagList missing;
  missing.EndTag = "End of Block";
  auto s2 = TDOSStr::FromString("a=1\r\nb=2\r\n");
  tErrorRec rec = missing.ReadUpToEndTag(*s2);
  EXPECT_EQ(rec.ErrCode, efIOE_TagNotFound);
  // When the end line is not found, both the position and the line number go back to where they
  // were, so that the caller can still read the lines.
  EXPECT_EQ(s2->Position(), 0);
  EXPECT_EQ(s2->NoLigne, 0);

  TTagList search;
  auto s3 = TDOSStr::FromString("Model=X1 \r\nPower= 250\r\nAlone\r\nEndTags\r\nLate=1\r\n");
  // The blank after '=' is kept here, and the stream is back at its start afterwards.
  EXPECT_EQ(search.SearchTag_Value(*s3, "Power", true), " 250");
  EXPECT_EQ(s3->Position(), 0);
  // A single blank tells a name found without a value from a name not found, which gives an empty
  // text.
  EXPECT_EQ(search.SearchTag_Value(*s3, "Alone", false), " ");
  // The search does not go past the end line, so Late is not found, and the stream is left just
  // before "EndTags".
  EXPECT_EQ(search.SearchTag_Value(*s3, "Late", false), "");
  EXPECT_EQ(s3->ReadLn(), "EndTags");
}

TEST(TagList, IndexLookupsAndInsert) {
  int32_t a = 0, b = 0, c = 0;
  TTagList list;
  list.AddNew<TTagInteger>("Alpha", &a, 0);
  // The element's name stops at the '=', so it is found as "beta" and not as "x".
  list.AddNew<TTagInteger>("Beta=x", &b, 0);
  EXPECT_EQ(list.GetTagIndex("beta"), 2);
  EXPECT_EQ(list.GetTagIndex("x"), -1);
  // Indexes start at 1: 0 and 3 lie outside a list of two, and a name not found gives -1.
  EXPECT_EQ(list.GetTagByIndex(0), nullptr);
  EXPECT_EQ(list.GetTagByIndex(3), nullptr);
  EXPECT_EQ(list.GetTagByVarAdr(&b), list.GetTagByIndex(2));
  // The result is the index of the element named, and the new one takes the place after it. For an
  // unknown name the result is 0, so the new element lands at index 1, in front of all.
  EXPECT_EQ(list.InsertAfter("Alpha", std::make_unique<TTagInteger>("Gamma", &c, 0)), 1);
  EXPECT_EQ(list.GetTagByIndex(2)->TagName, "Gamma");
  EXPECT_EQ(list.InsertAfter("Nothing", std::make_unique<TTagInteger>("Delta", &c, 0)), 0);
  EXPECT_EQ(list.GetTagByIndex(1)->TagName, "Delta");
  // With no number of decimals set on the element, the caller's default comes back.
  EXPECT_EQ(list.GetTagNDec(&a, 3), 3);
  EXPECT_DOUBLE_EQ(list.RealFromNDec(&a, 0.5), 0.5);
}

TEST(TagList, LegacyValueHasItsOwnVariable) {
  TTagList list;
  auto e = std::make_unique<TTagInteger>("OldCount", static_cast<int32_t*>(nullptr), 0);
  // The list takes over the element, so a plain pointer is kept to look at it afterwards; it is
  // valid as long as the list holds the element.
  TTagElem* raw = e.get();
  list.AddLegacy(std::move(e));
  // The element was given no variable, so the list has one made that the element owns; the old
  // value can be read without a field in the object.
  ASSERT_TRUE(raw->VarOwn);
  auto s = TDOSStr::FromString("OldCount=17\r\nEndTags\r\n");
  list.ReadTagList(*s);
  EXPECT_EQ(*static_cast<int32_t*>(raw->VarAdr), 17);
}

// ---- Tree route ----

TEST(TagList, GetFromTagReader) {
  TTagReader root("Root", "");
  root.ReadText("UseRelHum=True\nNPoints=12\nNbModules=3\n");
  TSample b;
  b.NPoints = 1;
  tErrorRec rec = b.ReadTagReader(root);
  // TTagByte has no tree conversion: the read stops there, after the elements before it.
  EXPECT_EQ(rec.ErrCode, efIOF_Unimpl_SetVar);
  EXPECT_TRUE(b.UseRelHum);
  // The elements are taken in the order of the list, not of the text: NbModules stops the read
  // before NPoints is reached, although NPoints=12 stands earlier in the text.
  EXPECT_EQ(b.NPoints, 1);
}

// ---- Objects ----

class TComposite : public TCompositeTaggedObject {
 public:
  void SetTagList(int options) override {
    TCompositeTaggedObject::SetTagList(options);
    TagList->AddNew<TTagInteger>("Count", &Count, TagList->NSPIndent);
  }
  void BeforeRead() override { ++Before; }
  void AfterRead() override { ++After; }
  int32_t Count = 0;
  int Before = 0, After = 0;
};

TEST(TaggedObject, CompositeHooksAndNoEndLine) {
  TComposite c;
  c.Count = 3;
  // A composite object writes neither a version line nor an end line, which lets its lines stand
  // inside another object's.
  EXPECT_EQ(WriteText(c), "Count=3\r\n");
  TComposite r;
  // Even a read that finds nothing calls both hooks, once each.
  tErrorRec rec = ReadText(r, "");
  EXPECT_EQ(rec.ErrCode, ewIOF_NoTagIdentified);
  EXPECT_EQ(r.Before, 1);
  EXPECT_EQ(r.After, 1);
}

TEST(TaggedObject, WriteStampsTheRunningVersion) {
  SetRuntimeVersion(TVersion(8, 0, 1));
  TSample s;
  s.fVersion = TVersion(1, 2, 3);
  EXPECT_EQ(WriteText(s).substr(0, 15), "Version=8.0.1\r\n");
  EXPECT_EQ(s.GetVersion().Major, 8);
  // The running version is shared by the tests, so the value the others expect is put back.
  SetRuntimeVersion(TVersion(7, 4, 12));
}

TEST(TaggedObject, IsEqualTL) {
  TSample a, b;
  FillSample(a);
  FillSample(b);
  TErrorList diff;
  a.IsEqualTL(b, diff);
  // Equal values: only the kinds without a comparison of their own report (SmallInt, Word, LongWord, Integer x2).
  for (const auto& r : diff) EXPECT_EQ(r.ErrCode, efTAG_Unimpl_CompareVal);
  // Offset, NbStrings, Flags, NPoints and Colour make the five; Version, UseRelHum and NbModules
  // are really compared and add nothing when equal.
  EXPECT_EQ(diff.Count(), 5);

  b.NbModules = 25;
  b.UseRelHum = false;
  TErrorList diff2;
  a.IsEqualTL(b, diff2);
  // Counted by code, because the five records of the kinds without a comparison are in this list
  // as well.
  EXPECT_EQ(diff2.NError_Code(eiTAG_TagValuesDiffer), 2);

  uint8_t by = 1;
  int32_t in = 1;
  TTagByte eb("X", &by, 0);
  TTagInteger ei("X", &in, 0);
  // The kinds are checked before the values: both variables hold 1, yet the record reports the
  // wrong type.
  EXPECT_EQ(eb.CompareVal(ei).ErrCode, efTAG_TagWithWrongType);
  EXPECT_EQ(ei.CompareVal(ei).ErrCode, efTAG_Unimpl_CompareVal);
}

TEST(TaggedObject, MissingElementInTheReference) {
  class TShort : public TTaggedObject {
   public:
    void SetTagList(int options) override {
      TTaggedObject::SetTagList(options);
      TagList->AddNew<TTagBool>("UseRelHum", &b, 0);
    }
    bool b = false;
  } shortObj;
  TSample full;
  TErrorList diff;
  full.IsEqualTL(shortObj, diff);
  // Of the eight elements of the sample only UseRelHum exists in the other object, which leaves
  // seven.
  EXPECT_EQ(diff.NError_Code(efIOE_TagNotFound), 7);
  TErrorList diff2;
  shortObj.IsEqualTL(full, diff2);
  // The comparison walks the elements of the calling object, so what only the other one has is not
  // reported; the result depends on the side it is called from.
  EXPECT_TRUE(diff2.Empty());
}

TEST(TaggedObject, FixedTagListBindsForeignVariables) {
  int32_t outside = 9;
  TTaggedObjectFixedTagList fixed(2, 0);
  // The list is filled once from outside, so Write and Read have to use it as it stands;
  // rebuilding it would lose this element. The variable must live as long as the list is used.
  fixed.TagList->AddNew<TTagInteger>("Outside", &outside, 2);
  EXPECT_EQ(WriteText(fixed), "  Outside=9\r\n");
  outside = 0;
  ReadText(fixed, "  Outside=4\r\n");
  EXPECT_EQ(outside, 4);
}

}  // namespace
}  // namespace tarvik
