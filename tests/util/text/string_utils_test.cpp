/*
 * Exercises small string helpers for padding, trimming, deleting, extracting, counting, replacing
 * and comparing. Text is UTF-8, and the accented cases check that lengths and cuts go by
 * character, not by byte. Positions passed in or returned count from 1, with 0 for not found,
 * while the list index counts from 0. The helpers return new values, so the tests depend on
 * nothing but their literals and the blank defined below.
 */
#include "util/text/string_utils.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

// U+00A0 as its two UTF-8 bytes. Only the pair is a blank, since either byte can also belong to
// another character.
const std::string kNbsp = "\xC2\xA0";

TEST(StringUtils, PaddingAndFixedWidth) {
  EXPECT_EQ(Spaces(3), "   ");
  EXPECT_EQ(Spaces(-2), "");
  EXPECT_EQ(PadRight("ab", 4), "ab  ");
  EXPECT_EQ(PadLeft("ab", 4), "  ab");
  // Padding leaves a text that is too long as it is. The FixLength functions below also cut it.
  EXPECT_EQ(PadLeft("abcde", 4), "abcde");
  EXPECT_EQ(FixLengthRight("abcdef", 3), "abc");
  // The name tells the side the text is pushed to: a short text gets its blanks in front here,
  // while a long one keeps its first characters.
  EXPECT_EQ(FixLengthRight("ab", 4), "  ab");
  // A length of 0 means no fixed width, so the text is not cut to nothing.
  EXPECT_EQ(FixLengthLeft("ab", 0), "ab");
  EXPECT_EQ(FixLengthLeft("ab", 3), "ab ");
  // Widths count characters: "m²" is two characters, and a cut never splits one.
  EXPECT_EQ(PadLeft("m²", 4), "  m²");
  EXPECT_EQ(FixLengthLeft("éàü", 2), "éà");
}

TEST(StringUtils, TrimsTreatTheNonBreakingSpaceAsBlank) {
  EXPECT_EQ(TrimSpaces(" " + kNbsp + "  " + kNbsp), "");
  EXPECT_EQ(TrimSpaces(kNbsp + " x y " + kNbsp), "x y");
  EXPECT_EQ(TrimLeftSpaces("  x "), "x ");
  EXPECT_EQ(TrimRightSpaces("  x " + kNbsp), "  x");
  // "à" ends with byte A0 in UTF-8: it is a letter, not a blank.
  EXPECT_EQ(TrimRightSpaces("voilà"), "voilà");
  // "©" starts with byte C2, as the non-breaking space does: a sign, not a blank.
  EXPECT_EQ(TrimSpaces(" " + kNbsp + "\xC2\xA9 x\xC2\xA9" + kNbsp), "\xC2\xA9 x\xC2\xA9");
  // Blanks between the sign and the digits go too, so that the sign stays attached. A leading plus
  // is dropped.
  EXPECT_EQ(TrimNumberText(" - 3,5"), "-3,5");
  EXPECT_EQ(TrimNumberText("  - 5 "), "-5");
  EXPECT_EQ(TrimNumberText("+ 12"), "12");
  EXPECT_EQ(RemoveAllSpaces("a b" + kNbsp + "c"), "abc");
  // Characters are taken off the end while they are in the set: "%", "%" and "0" go, and "5" stops
  // it.
  EXPECT_EQ(TrimRightCharSet("12.50%%", "%0"), "12.5");
  // Single-byte twins: byte 160 is the non-breaking space.
  EXPECT_EQ(TrimRightSpacesA("x \xA0"), "x");
  EXPECT_EQ(TrimLeftSpacesA("\xA0 x"), "x");
  EXPECT_EQ(TrimNumberTextA("\xA0- 7"), "-7");
}

TEST(StringUtils, Deleting) {
  EXPECT_EQ(DelLastChar("abé"), "ab");
  EXPECT_EQ(DelLastChar(""), "");
  EXPECT_EQ(DelLastChars("abc", 3), "");
  EXPECT_EQ(DelLastChars("abc", 0), "abc");
  EXPECT_EQ(DelFirstChars("abc", 1), "bc");
  EXPECT_EQ(DeleteStr("abcdef", 2, 3), "aef");
  // Position 0 lies before the first character and deletes nothing, even with a count that would
  // reach into the text.
  EXPECT_EQ(DeleteStr("abc", 0, 3), "abc");
  EXPECT_EQ(DeleteStr("abc", 3, 10), "ab");
  EXPECT_EQ(DelSubStr("PNom_Short_Short", "_Short"), "PNom_Short");
  EXPECT_EQ(DelTrailingCRLF("x\r\n"), "x");
  // One line end is removed at most. "\r\n" goes as a pair, but in the reverse order just the last
  // "\r" goes.
  EXPECT_EQ(DelTrailingCRLF("x\n\r"), "x\n");
  EXPECT_EQ(DelTrailingCRLF("x\r"), "x");
  EXPECT_EQ(DelDoubledTrailingChar("1;2;;", ';'), "1;2;");
  // A text made of nothing but the separator becomes empty, whereas after other text a doubled one
  // leaves a single one.
  EXPECT_EQ(DelDoubledTrailingChar(";;;", ';'), "");
  EXPECT_EQ(DelDoubledTrailingChar(";", ';'), "");
  EXPECT_EQ(DelDoubledTrailingChar("a;;", ';'), "a;");
  EXPECT_EQ(DelLeadingChars("00120", '0'), "120");
  EXPECT_EQ(DelTrailingChars("1200", '0'), "12");
  EXPECT_EQ(DelLeadingChar("00120", '0'), "0120");
  EXPECT_EQ(DelChar("a-b-c", '-'), "abc");
  EXPECT_EQ(DelCharSet("a1b2c3", "123"), "abc");
  EXPECT_EQ(DelUpToChar("key=value", '='), "value");
  EXPECT_EQ(DelUpToChar("value", '='), "value");
  EXPECT_EQ(DelFromLastChar("a.b.c", '.'), "a.b");
  EXPECT_EQ(DelQuotes("'ab''cd'", '\''), "ab'cd");
  // The outer quotes go first, then the doubled pair between them becomes one quote.
  EXPECT_EQ(DelQuotes("''''", '\''), "'");
  EXPECT_EQ(DelQuotes("plain", '\''), "plain");
  EXPECT_EQ(DelQuotes("", '"'), "");
}

TEST(StringUtils, Extracting) {
  EXPECT_EQ(LeftChars("abc", 2), "ab");
  // A negative count returns the whole text, while 0 returns none of it.
  EXPECT_EQ(LeftChars("abc", -1), "abc");
  EXPECT_EQ(LeftChars("abc", 0), "");
  EXPECT_EQ(RightChars("abc", 2), "bc");
  EXPECT_EQ(RightChars("abc", 0), "");
  EXPECT_EQ(StrLastChar(""), '\0');
  EXPECT_EQ(StrBetweenChars("a(12)b", '(', ')'), "12");
  EXPECT_EQ(StrBetweenChars("a|x|b", '|', '|'), "x");
  EXPECT_EQ(StrBetweenChars("a()b", '(', ')'), "");
  EXPECT_EQ(StrBetweenChars("a)b(", '(', ')'), "");
  // The first ")" stands before the "(", which gives an empty result although a complete pair
  // follows.
  EXPECT_EQ(StrBetweenChars("a)b(c)d", '(', ')'), "");
  // What is left after the shared start "ab" and the shared end "cd" are taken away.
  EXPECT_EQ(InsertedText("abXYcd", "abcd"), "XY");
  EXPECT_EQ(InsertedText("abcd", "abcd"), "");
}

TEST(StringUtils, CountingAndTesting) {
  EXPECT_EQ(CountChar("a;b;c", ';'), 2);
  EXPECT_EQ(CountCharsInSet("a1b22"), 3);
  // With false, "é" is not counted, so 2 letters remain.
  EXPECT_EQ(CountLetters("ab1é", false), 2);
  EXPECT_EQ(FirstCharInSetPos("ab3"), 3);
  EXPECT_EQ(FirstCharInSetPos("ab"), 0);
  EXPECT_EQ(FirstInvalidChar("12.5", "."), U'\0');
  EXPECT_EQ(FirstInvalidChar("12é", "."), U'é');
  EXPECT_TRUE(HasCharInSet("a;b", ";,"));
  EXPECT_FALSE(HasDigit("abc"));
  EXPECT_TRUE(CheckNumberChars("-1.5", 11));
  EXPECT_FALSE(CheckNumberChars("1-5", 11));
  EXPECT_FALSE(CheckNumberChars("1,5", 11));
  EXPECT_TRUE(CheckNumberChars("", 0));
}

TEST(StringUtils, ReplacingAndCase) {
  EXPECT_EQ(ReplaceCharByStr("a-b", '-', "--"), "a--b");
  EXPECT_EQ(ReplaceChar("a,b", ',', '.'), "a.b");
  EXPECT_EQ(ReplaceFirstText("Power VA", "va", "W"), "Power W");
  // Just the first 2 characters, "VA", have to match, but the full search length of 3 is replaced,
  // so the "C" goes as well.
  EXPECT_EQ(ReplaceFirstText("Power VAC", "VAx", "W", 2), "Power W");
  EXPECT_EQ(ReplaceFirstText("Power", "xyz", "W"), "Power");
  EXPECT_EQ(ReplaceFirstText("ı pression", "PRESSION", "P"), "ı P");  // "ı" upper-cases to one byte
  EXPECT_EQ(InsertOrReplaceStr("abcd", "XY", 2, true), "aXYbcd");
  EXPECT_EQ(InsertOrReplaceStr("abcd", "XY", 2, false), "aXYd");
  // Below 1 the text goes in front and past the end it is appended, with nothing overwritten. At 4
  // it overwrites "d" and runs on past the old end.
  for (auto [position, insert, result] : {std::tuple{0, true, "XYabcd"}, {-3, false, "XYabcd"}, {4, false, "abcXY"},
                                          {5, false, "abcdXY"}, {9, false, "abcdXY"}, {9, true, "abcdXY"}})
    EXPECT_EQ(InsertOrReplaceStr("abcd", "XY", position, insert), result) << position << insert;
  // A missing text's key shown as words: a blank before every capital but a first one.
  for (auto [key, words] : {std::pair{"SubArrayNb", "Sub Array Nb"}, {"ABC", "A B C"}, {"PVModule", "P V Module"},
                            {"Area2Sheds", "Area2 Sheds"}, {"Two Words", "Two  Words"}, {"a", "a"}, {"", ""}})
    EXPECT_EQ(SpaceBeforeCapitals(key), words) << key;
  EXPECT_EQ(ReplaceAll("a{1}b{1}", "{1}", "x"), "axbx");
  EXPECT_EQ(UpperCaseStr("été ß"), "ÉTÉ ß");
  EXPECT_EQ(LowerCaseStr("ÉTÉ"), "été");
  EXPECT_EQ(CapitalizeStr("élan vital"), "Élan vital");
  EXPECT_EQ(CapitalizeStr("élan vital", true), "Élan Vital");
  // With 0 just the T changes, and the accented capitals stay.
  EXPECT_EQ(LowerCaseOpt("ÉTÉ", 0), "ÉtÉ");
  // Here the capitals at the start and after the hyphen survive. In the next case the first letter
  // is lowered and the one after the blank is kept.
  EXPECT_EQ(LowerCaseOpt("JEAN-PAUL", 5), "Jean-Paul");
  EXPECT_EQ(LowerCaseOpt("JEAN PAUL", 2), "jean Paul");
}

TEST(StringUtils, SameStrOpt) {
  struct Case {
    const char* first;
    const char* second;
    // A sum of bits, as the cases show: 1 ignores case, 2 drops trailing blanks, 8 accepts the
    // first text inside the second, 16 accepts it at the start and 32 ignores inner blanks. So 33
    // is 32 + 1 and makes "a b" equal "AB".
    uint8_t options;
    bool expected;
  };
  const Case cases[] = {
      {" pvModule ", "PVMODULE", 7, true}, {"", "", 0, true},        {"", "", 255, true},
      {"", "x", 8, false},                 {"ab", "xaby", 8, true},  {"ab", "abc", 16, true},
      {"bc", "abc", 16, false},            {"a b", "AB", 33, true},  {"abc", "ab", 8, false},
      {"Ab", "ab", 0, false},              {"ab ", "ab", 2, true},   {"ab ", "ab", 4, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SameStrOpt(c.first, c.second, c.options), c.expected) << c.first << "|" << c.second << c.options;
  EXPECT_TRUE(SameStrOpt("ab" + kNbsp, "ab", 2));
  EXPECT_TRUE(SameTextTrimmed(" Abc ", "aBC"));
  EXPECT_EQ(IndexOfStrOpt("B", {"a", "b"}, 1), 1);
  EXPECT_EQ(IndexOfStrOpt("c", {"a", "b"}, 1), -1);
  const std::vector<std::string> a = {"x", "y"}, b = {"x", "y"};
  EXPECT_TRUE(SameStringLists(&a, &b));
  // A null list is allowed and differs from a filled one.
  EXPECT_FALSE(SameStringLists(&a, nullptr));
}

}  // namespace
}  // namespace tarvik
