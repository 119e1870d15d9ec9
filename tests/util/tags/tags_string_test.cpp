/*
 * Checks the tag elements for characters, strings, string arrays and string lists, in the text
 * they write and in what they read back. Most tests write a list of elements to text, look for the
 * expected lines and read that text into a second list bound to fresh variables. Others skip the
 * stream: they put raw text into an element's Field and call SetVar, which converts it into the
 * bound variable. The delimited-text functions are tested directly as well, as a pair that must
 * undo each other.
 */
#include "util/tags/tags_string.h"

#include <gtest/gtest.h>

#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"

namespace tarvik {
namespace {

using Strings = std::vector<std::string>;

// Writes the elements of one list and reads the text back into the elements of another.
std::string WriteAll(TTagList& list) {
  auto out = TDOSStr::FromString("", dosCreate);
  list.WriteTagList(*out);
  return out->Text();
}
tErrorRec ReadAll(TTagList& list, const std::string& text) {
  // Nothing is appended to the text here, so it has to be complete as WriteTagList leaves it.
  auto in = TDOSStr::FromString(text, dosRead);
  return list.ReadTagList(*in);
}

// A character is written as its code in four hex digits, u'A' as $0041, but a plain single
// character is accepted on reading too.
TEST(TagsString, CharForms) {
  char16_t a = u'A';
  TTagList w;
  w.AddNew<TTagChar>("Sep", &a, 2);
  const std::string text = WriteAll(w);
  EXPECT_NE(text.find("  Sep=$0041\r\n"), std::string::npos) << text;
  char16_t back = 0;
  TTagList r;
  r.AddNew<TTagChar>("Sep", &back, 2);
  ReadAll(r, text);
  EXPECT_EQ(back, u'A');

  char c = 0;
  TTagChar tag("Sep", &c, 0);
  struct Case {
    const char* field;
    char expected;
  } cases[] = {{"x", 'x'}, {"xy", '?'}, {"", '?'}, {"$003B", ';'}, {"é", '?'}};
  // A one-byte variable takes exactly one character that fits it or a $ code; anything else, empty
  // text included, turns into a question mark without stopping.
  for (const Case& k : cases) {
    tag.Field = k.field;
    tag.SetVar();
    EXPECT_EQ(c, k.expected) << k.field;
  }
  tag.Field = "$zz";
  EXPECT_EQ(tag.SetVar().ErrCode, efGEN_InvalidNumberFormat);
  EXPECT_EQ(c, '?');
  // The same letter that became a question mark above fits a 16-bit variable and is kept.
  char16_t w16 = 0;
  TTagChar wide("W", &w16, 0);
  wide.Field = "é";
  wide.SetVar();
  EXPECT_EQ(w16, u'é');
}

TEST(TagsString, StringWritesTrimmedAndSkipsEmpty) {
  std::string s = "  abc  ", empty;
  TTagList w;
  w.AddNew<TTagString>("Name", &s, 2);
  w.AddNew<TTagString>("Comment", &empty, 2);
  // kTagOptWriteEmpty keeps the line of an empty string, as the bare name without an equals sign.
  w.AddNew<TTagString>("Kept", &empty, 2, kTagOptWriteEmpty);
  const std::string text = WriteAll(w);
  EXPECT_NE(text.find("  Name=abc\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Comment"), std::string::npos);
  EXPECT_NE(text.find("  Kept\r\n"), std::string::npos);

  // Comparison is case-sensitive.
  std::string a = "abc", b = "ABC";
  TTagString ta("Name", &a, 0), tb("Name", &b, 0);
  EXPECT_EQ(ta.CompareVal(tb).ErrCode, eiTAG_TagValuesDiffer);
  b = "abc";
  EXPECT_TRUE(ta.CompareVal(tb).IsEmpty());
  TTagChar other("Name", &b[0], 0);
  EXPECT_EQ(ta.CompareVal(other).ErrCode, efTAG_TagWithWrongType);
}

// The comma separates values, so one inside a string is replaced by a blank and does not come back
// on reading. An empty string still keeps its place through its own comma.
TEST(TagsString, ArrayReplacesCommasAndContinuesLongLines) {
  std::string arr[3] = {"a,b", "c", ""};
  TTagList w;
  w.AddNew<TTagStringArray>("Labels", arr, 2, 0, 3);
  const std::string text = WriteAll(w);
  EXPECT_NE(text.find("  Labels=a b,c,,\r\n"), std::string::npos) << text;

  std::string big[40];
  // The labels with their commas take 10 * 7 + 30 * 8 = 310 characters, too many for one line
  // under the 300 checked below.
  for (int i = 0; i < 40; ++i) big[i] = "label" + std::to_string(i);
  TTagList w2;
  w2.AddNew<TTagStringArray>("Labels", big, 2, 0, 40);
  const std::string text2 = WriteAll(w2);
  EXPECT_NE(text2.find("contd,\r\n  Labels_contd="), std::string::npos) << text2;
  for (size_t p = 0, e; (e = text2.find("\r\n", p)) != std::string::npos; p = e + 2) EXPECT_LT(e - p, 300u);
  std::string back[40];
  TTagList r;
  r.AddNew<TTagStringArray>("Labels", back, 2, 0, 40);
  EXPECT_FALSE(ReadAll(r, text2).HasErrorOrWarning());
  for (int i = 0; i < 40; ++i) EXPECT_EQ(back[i], big[i]);

  std::string few[3] = {"x", "y", "z"};
  TTagStringArray tag("Labels", few, 0, 0, 3);
  tag.Field = "p";
  tag.SetVar();  // missing tokens give empty strings
  EXPECT_EQ(few[0], "p");
  EXPECT_EQ(few[1], "");
  EXPECT_EQ(few[2], "");
}

TEST(TagsString, StringListBlockRoundTrip) {
  Strings list{"first", "", "third one"};
  TTagList w;
  w.AddNew<TTagStringList>("Remarks", &list, 2);
  const std::string text = WriteAll(w);
  EXPECT_NE(text.find("  Remarks, Count=3\r\n    Str_1=first\r\n    Str_2\r\n    Str_3=third one\r\n  End of Remarks\r\n"),
            std::string::npos)
      << text;
  // The old entry must vanish: reading a block replaces the list and does not append to it.
  Strings back{"old"};
  TTagList r;
  r.AddNew<TTagStringList>("Remarks", &back, 2);
  EXPECT_FALSE(ReadAll(r, text).HasErrorOrWarning());
  EXPECT_EQ(back, list);

  // A stray line in the block is reported and skipped; the end of the stream closes an open block.
  Strings back2;
  TTagStringList tag("Remarks", &back2, 0);
  // The text starts inside the block, because ReadTag takes over after the header line.
  auto in = TDOSStr::FromString("  Str_1=a\r\n  Weird=b\r\n  Str_2=c\r\n", dosRead);
  EXPECT_EQ(tag.ReadTag(*in).ErrCode, efIOE_UnexpectedTag);
  EXPECT_EQ(back2, (Strings{"a", "c"}));
}

// Strings holding a blank, a quote or a semicolon are quoted, with inner quotes doubled. An empty
// string at the end shows only as a trailing semicolon.
TEST(TagsString, DelimitedText) {
  EXPECT_EQ(StringsToDelimitedText({"one", "two words"}), "one;\"two words\"");
  EXPECT_EQ(StringsToDelimitedText({"say \"hi\"", "a;b", ""}), "\"say \"\"hi\"\"\";\"a;b\";");
  EXPECT_EQ(DelimitedTextToStrings("one;\"two words\""), (Strings{"one", "two words"}));
  EXPECT_EQ(DelimitedTextToStrings("\"say \"\"hi\"\"\";\"a;b\";"), (Strings{"say \"hi\"", "a;b", ""}));
  EXPECT_EQ(DelimitedTextToStrings("a b;;c"), (Strings{"a", "b", "", "c"}));  // unquoted blanks separate
  // Empty text means no strings at all, so a list of one empty string needs a text of its own to
  // survive.
  EXPECT_EQ(DelimitedTextToStrings(StringsToDelimitedText({""})), (Strings{""}));
  EXPECT_TRUE(DelimitedTextToStrings("").empty());
}

TEST(TagsString, StringListCSVContinuesLongText) {
  Strings list;
  // With quotes and separators the text is 10 * 15 + 50 * 16 + 59 = 1009 characters long, and
  // three cuts spread it over four lines.
  for (int i = 0; i < 60; ++i) list.push_back("item number " + std::to_string(i));  // about 900 characters
  TTagList w;
  w.AddNew<TTagStringListCSV>("Items", &list, 2);
  const std::string text = WriteAll(w);
  size_t contdLines = 0;
  // Here the marker ends the line without a comma after it, unlike the "contd," of the string
  // array.
  for (size_t p = 0; (p = text.find(",contd\r\n", p)) != std::string::npos; ++p) ++contdLines;
  EXPECT_EQ(contdLines, 3u) << text;
  EXPECT_NE(text.find("  Items_contd="), std::string::npos);
  Strings back;
  TTagList r;
  r.AddNew<TTagStringListCSV>("Items", &back, 2);
  EXPECT_FALSE(ReadAll(r, text).HasErrorOrWarning());
  EXPECT_EQ(back, list);  // no blank lost at a cut

  Strings two{"one", "two words"};
  TTagList w2;
  w2.AddNew<TTagStringListCSV>("Items", &two, 0);
  EXPECT_NE(WriteAll(w2).find("Items=one;\"two words\"\r\n"), std::string::npos);
}

// Built with a null variable, an element gets one from CreateVar. GetVar returns it untyped, so
// the cast must match the kind of element: a list, a string or the first string of an array.
TEST(TagsString, OwnedVariables) {
  TTagStringList list("L", nullptr, 0);
  list.CreateVar();
  ASSERT_NE(list.GetVar(), nullptr);
  EXPECT_TRUE(static_cast<Strings*>(list.GetVar())->empty());
  TTagString s("S", nullptr, 0);
  s.CreateVar();
  s.Field = "v";
  s.SetVar();
  EXPECT_EQ(*static_cast<std::string*>(s.GetVar()), "v");
  TTagStringArray a("A", nullptr, 0, 0, 2);
  a.CreateVar();
  a.Field = "p,q,";
  a.SetVar();
  EXPECT_EQ(static_cast<std::string*>(a.GetVar())[1], "q");
}

// The size of an owned variable: a 16-bit character 2 bytes (a single-byte one 1), a string and each list one
// reference of 8 bytes, an array of strings 8 bytes a string.
TEST(TagsString, VariableSizes) {
  // The width of a character element follows from the pointer type it is given. The other sizes
  // need no variable, only the kind and count: 5 strings * 8 = 40.
  char16_t wide = 0;
  char narrow = 0;
  EXPECT_EQ(TTagChar("C", &wide, 0).GetVarSize(), 2u);
  EXPECT_EQ(TTagChar("C", &narrow, 0).GetVarSize(), 1u);
  EXPECT_EQ(TTagString("S", nullptr, 0).GetVarSize(), 8u);
  EXPECT_EQ(TTagStringArray("A", nullptr, 0, 0, 5).GetVarSize(), 40u);
  EXPECT_EQ(TTagStringList("L", nullptr, 0).GetVarSize(), 8u);
  EXPECT_EQ(TTagStringListCSV("L", nullptr, 0).GetVarSize(), 8u);
}

}  // namespace
}  // namespace tarvik
