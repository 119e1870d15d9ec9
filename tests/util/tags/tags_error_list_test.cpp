/*
 * Checks how a list of error records and an embedded object are stored as tag blocks inside an
 * owning object, and how they are read back. The small tagged classes declare their fields in
 * SetTagList; Written turns such an object into text and ReadOwner builds a new owner from text,
 * so a test can compare fields as well as a second write. The remaining tests use
 * TTagExistingObject directly for indentation, missing objects, comparison and ownership.
 */
#include "util/tags/tags_error_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"

namespace tarvik {
namespace {

class TTestInner : public TTaggedObject {
 public:
  std::string_view ClassName() const override { return "TTestInner"; }
  void SetTagList(int options) override {
    TTaggedObject::SetTagList(options);
    // The block needs an end line of its own, so that reading the inner object stops there and the
    // owner goes on with its own tags.
    TagList->EndTag = "End of Inner";
    TagList->AddNew<TTagInteger>("Number", &Number, TagList->NSPIndent, kTagOptWriteZero);
  }
  int32_t Number = 0;
};

// An owner with an error list (declared with an empty line before, as stored objects do) and an embedded object.
class TTestOwner : public TTaggedObject {
 public:
  std::string_view ClassName() const override { return "TTestOwner"; }
  void SetTagList(int options) override {
    TTaggedObject::SetTagList(options);
    // The tags are written in the order they are added here, which the expected text of the first
    // test relies on. Each tag keeps the address of a field, so the fields must live as long as
    // the tag list.
    TagList->AddNew<TTagInteger>("Value", &Value, TagList->NSPIndent, kTagOptWriteZero);
    TagList->AddNew<TTagErrorList>("ErrorList", &Errors, TagList->NSPIndent, kTagOptBlankLineBefore);
    TagList->AddNew<TTagExistingObject>("Inner", "TTestInner", &Inner, TagList->NSPIndent, 0);
  }
  int32_t Value = 0;
  TErrorList Errors;
  TTestInner Inner;
};

std::string Written(TTaggedObject& object) {
  auto out = TDOSStr::FromString("", dosCreate);
  object.Write(*out);
  return out->Text();
}

// The result is optional, since some tests look just at what was kept. The owner stays at one heap
// address because its tags point into it.
std::unique_ptr<TTestOwner> ReadOwner(const std::string& text, tErrorRec* result = nullptr) {
  auto owner = std::make_unique<TTestOwner>();
  auto in = TDOSStr::FromString(text, dosRead);
  const tErrorRec rec = owner->Read(*in);
  if (result) *result = rec;
  return owner;
}

// Fields not set here keep their defaults, which the tests use to see how an undefined date and
// integer are written.
tErrorRec Rec(TErrorCode code, std::string message) {
  tErrorRec r;
  r.ErrCode = code;
  r.EMessage = std::move(message);
  return r;
}

TEST(TagErrorList, WritesTheBlockAndReadsItBack) {
  TTestOwner owner;
  owner.Value = 5;
  owner.Inner.Number = 7;
  // This message holds what the line format must protect: the line break is written as "%%" and
  // the semicolon, the field separator, as "%3B". The word "contd" stays as it is, because it
  // marks a continuation only as a separate last field.
  tErrorRec r = Rec(ewGEN_Warning, "two\r\nlines; and contd");
  r.EContext = "ctx";
  // Year, month and day come first, so this is written as "01/07/90 12:00". The text has no
  // seconds; with zero seconds the date compares equal after reading.
  r.DateVal = TDate{90, 7, 1, 12, 0, 0};
  r.IValue = 3;
  owner.Errors.Add(r);
  tErrorRec f = Rec(efIOF_LineTooLong, "m");
  f.EContext = "c";
  f.EAdvice = "a";
  owner.Errors.Add(f);

  const std::string text = Written(owner);
  // Date, integer, code and message share the first line of a record. Context and advice follow on
  // "_contd" lines, and a line ends in ";contd" when another one follows: record 1 has one such
  // line, record 2 has two.
  EXPECT_NE(text.find("Value=5\r\n"
                      "\r\n"
                      "ErrorList, Count=2\r\n"
                      "  Err_1=01/07/90 12:00;3;ewGEN_Warning;two%%lines%3B and contd;contd\r\n"
                      "  Err_1_contd=EContext;ctx\r\n"
                      "  Err_2=SimulInit;0;efIOF_LineTooLong;m;contd\r\n"
                      "  Err_2_contd=EContext;c;contd\r\n"
                      "  Err_2_contd=EAdvice;a\r\n"
                      "End of ErrorList\r\n"
                      "Inner=TTestInner\r\n"
                      "  Number=7\r\n"
                      "End of Inner\r\n"),
            std::string::npos)
      << text;

  tErrorRec result;
  const auto back = ReadOwner(text, &result);
  EXPECT_TRUE(result.HasNoErrorOrWarning()) << result.EMessage;
  EXPECT_EQ(back->Value, 5);
  EXPECT_EQ(back->Inner.Number, 7);
  // ASSERT leaves the test here if the count is wrong, before the records are accessed by index.
  ASSERT_EQ(back->Errors.Count(), 2);
  const tErrorRec& r1 = back->Errors[0];
  EXPECT_EQ(r1.ErrCode, ewGEN_Warning);
  EXPECT_EQ(r1.EMessage, r.EMessage);
  EXPECT_EQ(r1.EContext, "ctx");
  EXPECT_EQ(r1.DateVal, r.DateVal);
  EXPECT_EQ(r1.IValue, 3);
  const tErrorRec& r2 = back->Errors[1];
  // The default date is written as the word SimulInit and read back as the same default.
  EXPECT_EQ(r2.DateVal, kDefaultDate);
  EXPECT_EQ(r2.IValue, 0);  // the undefined value is written as 0
  EXPECT_EQ(r2.EContext, "c");
  EXPECT_EQ(r2.EAdvice, "a");
}

TEST(TagErrorList, EmptyListWritesNoLine) {
  TTestOwner owner;
  // Neither the header nor the end line may appear, as both contain this word.
  EXPECT_EQ(Written(owner).find("ErrorList"), std::string::npos);
}

// A text that begins or ends with blanks (a check's context of one blank, a message ending in a blank without a
// line to follow) is read back as written, and so written again: the reader trims the blanks at a line's end.
TEST(TagErrorList, BlanksAtTheEdgesOfATextSurviveASecondSave) {
  const struct {
    const char* Message;
    const char* Context;
    const char* Advice;
  } cases[] = {
      {"The inverter power is slightly undersized. ", " ", ""},
      {"The inverter power is slightly undersized. ", "", ""},
      {" lead", "", "  "},
      {"m", "ctx ", " advice "},
  };
  for (const auto& c : cases) {
    // The quotes make leading and trailing blanks visible in a failure message.
    SCOPED_TRACE(std::string("'") + c.Message + "' '" + c.Context + "' '" + c.Advice + "'");
    TTestOwner owner;
    tErrorRec r = Rec(ewGEN_Warning, c.Message);
    r.EContext = c.Context;
    r.EAdvice = c.Advice;
    owner.Errors.Add(r);
    const std::string first = Written(owner);
    const auto back = ReadOwner(first);
    ASSERT_EQ(back->Errors.Count(), 1);
    EXPECT_EQ(back->Errors[0].EMessage, c.Message);
    EXPECT_EQ(back->Errors[0].EContext, c.Context);
    EXPECT_EQ(back->Errors[0].EAdvice, c.Advice);
    // Comparing the two texts shows that protecting the blanks does not add something more with
    // each save.
    EXPECT_EQ(Written(*back), first);
  }
}

TEST(TagErrorList, ReadsFilesOfOlderVersions) {
  // Unescaped ";" in a message, "contd" inside a message, an unknown code (dropped) and a record whose
  // continuation line is missing: the end line still closes the block and the following tags are read.
  const std::string text =
      "Value=2\r\n"
      "ErrorList, Count=4\r\n"
      "  Err_1=01/07/90 12:00;0;ewGEN_Warning;first; second\r\n"
      "  Err_2=SimulInit;0;IOF_LineTooLong;line contd here\r\n"
      "  Err_3=SimulInit;0;NoSuchCode;lost\r\n"
      "  Err_4=SimulInit;0;ewGEN_Warning;cut;contd\r\n"
      "End of ErrorList\r\n"
      "Inner=TTestInner\r\n"
      "  Number=4\r\n"
      "End of Inner\r\n"
      "EndTags\r\n";
  const auto back = ReadOwner(text);
  // The header announces 4 records but 3 are kept, so the count in the file is not what decides.
  // Err_3 is dropped and Err_4 moves up to index 2.
  ASSERT_EQ(back->Errors.Count(), 3);
  // The message is the fourth field and takes the rest of the line, so an unescaped semicolon
  // stays inside it.
  EXPECT_EQ(back->Errors[0].EMessage, "first; second");
  // The code is also recognised without its "ef" prefix.
  EXPECT_EQ(back->Errors[1].ErrCode, efIOF_LineTooLong);
  EXPECT_EQ(back->Errors[1].EMessage, "line contd here");
  EXPECT_EQ(back->Errors[2].EMessage, "cut");
  EXPECT_EQ(back->Inner.Number, 4);
}

class TTestHolder : public TTaggedObject {
 public:
  explicit TTestHolder(int32_t options) : fOptions(options) {}
  std::string_view ClassName() const override { return "TTestHolder"; }
  void SetTagList(int options) override {
    TTaggedObject::SetTagList(options);
    // With an empty class name the header is the bare "Inner" instead of "Inner=TTestInner".
    TagList->AddNew<TTagExistingObject>("Inner", "", &Inner, TagList->NSPIndent, fOptions);
  }
  TTestInner Inner;

 private:
  int32_t fOptions;
};

TEST(TagExistingObject, Indentation) {
  TTestHolder plain(0);
  plain.Inner.Number = 1;
  // Without options the object's fields lie two spaces deeper than its header, while the end line
  // returns to the header's depth.
  EXPECT_NE(Written(plain).find("Inner\r\n  Number=1\r\nEnd of Inner\r\n"), std::string::npos) << Written(plain);

  // With the object at the header's depth, repeated writes of the same tag never shift the block.
  TTestInner inner;
  inner.Number = 3;
  TTagExistingObject tag("Inner", "TTestInner", &inner, 2, kTagOptObjectSameIndent);
  for (int i = 0; i < 2; ++i) {
    auto out = TDOSStr::FromString("", dosCreate);
    tag.WriteTag(*out);
    // The 32 characters are exactly the first two lines: 20 for the header and 12 for the number,
    // line ends included.
    EXPECT_EQ(out->Text().substr(0, 32), "  Inner=TTestInner\r\n  Number=3\r\n") << out->Text();
    // A write that left the tag's own indentation changed would shift the block in the second
    // round.
    EXPECT_EQ(tag.NSPIndent, 2);
  }
}

class TTestFlag : public TTaggedObject {
 public:
  std::string_view ClassName() const override { return "TTestFlag"; }
  void SetTagList(int options) override {
    TTaggedObject::SetTagList(options);
    TagList->AddNew<TTagBool>("Flag", &Flag, TagList->NSPIndent);
  }
  bool Flag = false;
};

TEST(TagExistingObject, MissingObjectAndComparison) {
  // Without an object, reading is an error, while writing quietly gives no text and returns 0.
  TTagExistingObject none("Inner", "", nullptr, 0);
  auto in = TDOSStr::FromString("Number=1\r\n", dosRead);
  EXPECT_EQ(none.ReadTag(*in).ErrCode, efIOF_ObjectNotCreated);
  auto out = TDOSStr::FromString("", dosCreate);
  EXPECT_EQ(none.WriteTag(*out), 0);
  EXPECT_EQ(out->Text(), "");

  TTestFlag a, b;
  a.Flag = true;
  TTagExistingObject ta("Inner", "", &a, 0), tb("Inner", "", &b, 0), tn("Inner", "", nullptr, 0);
  const tErrorRec diff = ta.CompareVal(tb);
  EXPECT_EQ(diff.ErrCode, eiTAG_TagValuesDiffer);
  EXPECT_NE(diff.EMessage.find("Flag"), std::string::npos) << diff.EMessage;  // the inner difference is told
  b.Flag = true;
  EXPECT_TRUE(ta.CompareVal(tb).IsEmpty()) << ta.CompareVal(tb).EMessage;
  // One missing object counts as a difference, two missing ones as equal.
  EXPECT_EQ(ta.CompareVal(tn).ErrCode, eiTAG_TagValuesDiffer);
  EXPECT_TRUE(none.CompareVal(tn).IsEmpty());
  TErrorList list;
  TTagErrorList other("ErrorList", &list, 0);
  EXPECT_EQ(ta.CompareVal(other).ErrCode, efTAG_TagWithWrongType);
}

TEST(TagExistingObject, OwnedObjectIsFreedWithTheTag) {
  // Under the address sanitizer a leak or a double free fails this test.
  auto* owned = new TTestInner();
  { TTagExistingObject tag("Inner", "", owned, 0, kTagOptObjectOwned); }
  // Without the ownership option the tag must leave the object alone; this one is on the stack and
  // is used again after the tag is gone.
  TTestInner kept;
  { TTagExistingObject tag("Inner", "", &kept, 0, 0); }
  kept.Number = 1;
  EXPECT_EQ(kept.Number, 1);
}

}  // namespace
}  // namespace tarvik
