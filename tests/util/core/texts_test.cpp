#include "util/core/texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "util/core/cipher.h"
#include "util/core/global_vars.h"
#include "util/text/string_utils.h"

namespace tarvik {
namespace {

const std::string kSample = std::string(TARVIK_TEST_DATA_DIR) + "/texts_sample.csv";

std::string ReadAll(const std::string& path) {
  std::string data;
  EXPECT_TRUE(ReadWholeFile(path, data)) << path;
  return data;
}

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("tarvik_texts_" + std::to_string(::getpid()) + "_" + name))
      .string();
}

// Installs the sample table as GlobalTexts for the test, in English, and removes it afterwards.
class TextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = RuntimeEnv().Language;
    RuntimeEnv().Language = lgEnglish;
    auto texts = std::make_unique<TTexts>();
    ASSERT_EQ(texts->ReadFile(kSample), 0);
    GlobalTexts = std::move(texts);
  }
  void TearDown() override {
    GlobalTexts.reset();
    RuntimeEnv().Language = saved_;
  }
  tLanguage saved_ = lgEnglish;
};

TEST(TextsNoTable, KeysComeBackUnchangedBeforeLoading) {
  GlobalTexts.reset();
  EXPECT_EQ(T("Error", toCapital), "Error");
  EXPECT_EQ(T("XXOfYY", {"3", "7"}, toColonAfter), "XXOfYY");
  EXPECT_EQ(T("SubArrayNbOptiMod"), "SubArrayNbOptiMod");
}

TEST_F(TextsTest, LookupLanguagesAndFallbacks) {
  EXPECT_EQ(T("Error"), "error");
  EXPECT_EQ(T("Error", toCapital), "Error");
  EXPECT_EQ(T("error"), "error");  // keys ignore case
  EXPECT_EQ(T("ERROR", 0, false, lgFrench), "erreur");
  EXPECT_EQ(T("Error", 0, false, lgGerman), "Fehler");
  EXPECT_EQ(T("Error", 0, false, lgJapanese), "error");  // empty column: English
  EXPECT_EQ(T("OnlyEnglish", 0, false, lgFrench), "Only English");
  EXPECT_EQ(T("SubArrayNbOptiMod"), "Sub Array Nb Opti Mod");
  EXPECT_EQ(T("PNom_Short"), "P Nom");
  EXPECT_EQ(T("SubArrayNbOptiMod", 0, true), "");
  EXPECT_EQ(T(""), "");
  EXPECT_EQ(T("Spaced"), "padded text");
  EXPECT_EQ(T("Sigma", toCapital), "Σ");
  EXPECT_EQ(T("CrLf"), "with CR LF");
}

TEST_F(TextsTest, InterfaceLanguageIsThePerThreadCurrentLanguage) {
  RuntimeEnv().Language = lgFrench;
  EXPECT_EQ(T("Error"), "erreur");
  SetLanguageTemporarily(lgEnglish);
  std::string other;
  std::thread([&] { other = T("Error"); }).join();
  EXPECT_EQ(T("Error"), "error");
  EXPECT_EQ(other, "erreur");  // another thread keeps the process language
  RevertLanguage();
  EXPECT_EQ(T("Error"), "erreur");
}

TEST_F(TextsTest, WorkerThreadsGetTexts) {
  // Parallel workers set ThreadRunning; the table is read-only, so they must still get their texts.
  std::vector<std::string> results(4);
  std::vector<std::thread> workers;
  for (size_t k = 0; k < results.size(); ++k) {
    workers.emplace_back([&, k] {
      ThreadGlobalVars().ThreadRunning = true;
      for (int i = 0; i < 200; ++i) results[k] = T("XXOfYY", {std::to_string(k), "7"});
    });
  }
  for (auto& w : workers) w.join();
  for (size_t k = 0; k < results.size(); ++k) EXPECT_EQ(results[k], std::to_string(k) + " of 7");
}

TEST_F(TextsTest, Arguments) {
  EXPECT_EQ(T("XXOfYY", {"3", "7"}), "3 of 7");
  EXPECT_EQ(T("XXOfYY", {"3", "7"}, 0, false, lgFrench), "3 sur 7");
  EXPECT_EQ(T("Twice", {"x"}), "x and {1}");
  EXPECT_EQ(T("XXOfYY", {"3"}), "3 of {2}");
  const std::vector<std::string> ten = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "J"};
  EXPECT_EQ(T("TenArgs", ten), "a-b-c-d-e-f-g-h-i-J");
  // An argument that contains a placeholder is inserted as it is.
  EXPECT_EQ(T("XXOfYY", {"{2}", "7"}), "{2} of 7");
}

TEST_F(TextsTest, Options) {
  struct Case {
    const char* key;
    tTextOptions options;
    tLanguage language;
    const char* expected;
  };
  const Case cases[] = {
      {"Done", toPointAfter, lgEnglish, "Done. "},
      {"DoneDot", toPointAfter, lgEnglish, "Done."},
      {"Title", toCapital | toColonAfter, lgEnglish, "Title: "},
      {"TurkI", toCapital, lgTurkish, "\xC4\xB0le"},
      {"TurkI", toCapital, lgEnglish, "Ile"},
      {"Amp", toCapital, lgEnglish, "&File"},
      {"Title", toUpper, lgEnglish, "TITLE"},
      {"Title", toSpaceBefore | toSpaceAfter, lgEnglish, " title "},
      {"Title", toCommaBefore | toCommaAfter, lgEnglish, ", title, "},
      {"Title", toColonBefore | toSpaceColonAfter, lgEnglish, ": title :"},
      {"Title", toEqualAfter, lgEnglish, "title = "},
      {"Title", toExclamAfter, lgEnglish, "title ! "},
      {"Title", toQuestionAfter, lgEnglish, "title ? "},
      {"Title", toBrackets, lgEnglish, "(title)"},
      {"Title", toOpenBracket | toCloseBracket | toSpaceBefore, lgEnglish, "( title)"},
      {"Title", 1u << 2 | 1u << 3 | 1u << 20, lgEnglish, "title"},
      {"Unknown", toBrackets, lgEnglish, "(Unknown)"},
  };
  for (const Case& c : cases) EXPECT_EQ(T(c.key, c.options, false, c.language), c.expected) << c.key << c.options;
  EXPECT_EQ(T("Unknown", toBrackets, true), "");  // no text: no decoration
}

TEST_F(TextsTest, FileLayout) {
  const TTextDictionary& dict = GlobalTexts->TextDictionary();
  // ";;Key;Text" loses both leading separators: "Text" is the key, with empty translations.
  ASSERT_TRUE(dict.contains("Text"));
  EXPECT_EQ(dict.at("Text").All(), std::vector<std::string>(kTextColumns));
  EXPECT_FALSE(dict.contains("Key"));
  EXPECT_FALSE(dict.contains("Comment line"));  // comment lines are skipped
  EXPECT_EQ(T("Multi"), "Line1\r\nLine2");
  EXPECT_EQ(T("Multi", 0, false, lgFrench), "Next\r\nLine");  // "\N" too
  ASSERT_TRUE(dict.contains("Rep"));
  EXPECT_EQ(dict.at("Rep").size(), 2u * kTextColumns);
  EXPECT_EQ(T("Rep"), "first");
  EXPECT_EQ(T("Rep", 0, false, lgCustom), "second");
  EXPECT_EQ(TAllLanguages("Error").size(), 11u);
  EXPECT_EQ(TAllLanguages("Error")[1], "erreur");
}

TEST_F(TextsTest, CompareTextAllLanguages) {
  EXPECT_TRUE(CompareTextAllLg(" ERREUR ", "Error", soIgnoreCase | soTrimLeft | soTrimRight));
  EXPECT_FALSE(CompareTextAllLg("erreurs", "Error", 7));
  EXPECT_TRUE(CompareTextAllLg("Fatal Fehler here", "Error", 64));  // a translation within the text
  EXPECT_FALSE(CompareTextAllLg("Fatal Fehler here", "Error", 128));
  EXPECT_TRUE(CompareTextAllLg("rreu", "Error", 128));  // the text within a translation
}

TEST_F(TextsTest, Joiners) {
  EXPECT_EQ(JoinWithSepar("Area", "12 m²", ":"), "Area: 12 m²");
  EXPECT_EQ(JoinWithSepar("Area", "12 m²", " - "), "Area - 12 m²");
  EXPECT_EQ(AddColon("Area"), "Area:");
  EXPECT_EQ(AddPercentSign("12.5"), "12.5%");
  EXPECT_EQ(UnitSingleOrPlural(1), "unit");
  EXPECT_EQ(UnitSingleOrPlural(2), "units");
  RuntimeEnv().Language = lgFrench;
  EXPECT_EQ(JoinWithSepar("Area", "12 m²", ":"), "Area : 12 m²");
  EXPECT_EQ(AddColon("Surface"), "Surface :");
  EXPECT_EQ(AddPercentSign("12.5"), "12.5 %");
  RuntimeEnv().Language = lgTurkish;
  EXPECT_EQ(AddPercentSign("12.5"), "% 12.5");
  EXPECT_EQ(JoinWithSepar("Area", "12", ":"), "Area: 12");

  std::string first = "keep1", second = "keep2";
  SplitTextInTwo("Total yearly energy", first, second);
  EXPECT_EQ(first, "Total");
  EXPECT_EQ(second, "yearly energy");
  first = "keep1", second = "keep2";
  SplitTextInTwo("Alone", first, second);
  EXPECT_EQ(first, "Alone");
  EXPECT_EQ(second, "keep2");
}

TEST(TextsFile, MissingFileAndShippedFile) {
  TTexts texts;
  EXPECT_EQ(texts.ReadFile(TempPath("does_not_exist.csv")), -1);
  EXPECT_TRUE(texts.TextDictionary().empty());
  EXPECT_EQ(texts.PassPhrase(), "");  // a setting given by the start-up, none built in

  TTexts shipped;
  ASSERT_EQ(shipped.ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
  std::string text;
  shipped.GetText(text, "NoError", nullptr, -1, 0, true, lgEnglish);
  EXPECT_EQ(text, "No error");
  // The word of one string and of several (the labels count strings with them).
  shipped.GetText(text, "String", nullptr, -1, 0, true, lgEnglish);
  EXPECT_EQ(text, "string");
  shipped.GetText(text, "Strings", nullptr, -1, 0, true, lgEnglish);
  EXPECT_EQ(text, "strings");
}

TEST(TextsFile, EncipheredFileGivesTheSameTable) {
  const std::string clear = ReadAll(kSample);
  std::string enciphered = clear;
  const std::string phrase = "An0ther phrase, of the settings";
  TRc4 rc4(Rc4KeyFromPassPhrase(phrase));
  rc4.Apply(enciphered);
  ASSERT_NE(enciphered, clear);
  const std::string path = TempPath("Texts.csv");
  std::ofstream(path, std::ios::binary) << enciphered;

  TTexts plain, secret;
  ASSERT_EQ(plain.ReadFile(kSample), 0);
  secret.SetEncryption(true);
  secret.SetPassPhrase(phrase);
  ASSERT_EQ(secret.ReadFile(path), 0);
  EXPECT_EQ(secret.TextDictionary(), plain.TextDictionary());
  EXPECT_EQ(secret.TextFilePath(), path);
  // Nothing deciphered was left beside the file or in the temporary folder.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() / "Texts.csv"));

  // Either form is accepted whatever the setting says.
  TTexts clearRead, encipheredRead;
  clearRead.SetEncryption(true);
  clearRead.SetPassPhrase(phrase);
  encipheredRead.SetPassPhrase(phrase);
  ASSERT_EQ(clearRead.ReadFile(kSample), 0);
  EXPECT_EQ(clearRead.TextDictionary(), plain.TextDictionary());
  ASSERT_EQ(encipheredRead.ReadFile(path), 0);
  EXPECT_EQ(encipheredRead.TextDictionary(), plain.TextDictionary());

  // A wrong pass phrase gives bytes that are not UTF-8: a read failure, not a table of garbled texts.
  TTexts wrong;
  wrong.SetEncryption(true);
  wrong.SetPassPhrase("not the pass phrase");
  EXPECT_EQ(wrong.ReadFile(path), 1);
  std::filesystem::remove(path);
}

TEST(TextsFile, DeveloperCheckCountsMissingKeys) {
  // The check scans the sources beside the program folder; a subclass points it at a folder of its own.
  struct TTestTexts : TTexts {
    std::string folder;
    std::vector<std::string> SourceFolders() const override { return {folder}; }
  };
  const std::string folder = TempPath("src");
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/a.cpp") << "#include \"util/core/texts.h\"\nauto x = T( \"Error\" ) + T(\"MissingOne\", 1);\n"
                                      "bool b = CompareTextAllLg(\"Error\", \"k\", 0); int NT(\"NotACall\");\n";
  std::ofstream(folder + "/b.cpp") << "auto y = T(\"NotScannedWithoutTheInclude\");\n";
  TTestTexts texts;
  texts.folder = folder;
  ASSERT_EQ(texts.ReadFile(kSample), 0);  // not in debug mode: no check
  EXPECT_EQ(texts.CheckSourceTexts(), 1);
  const bool debug = RuntimeEnv().Debug;
  RuntimeEnv().Debug = true;
  EXPECT_EQ(texts.ReadFile(kSample), 1);  // one missing key: the same value as a read failure
  RuntimeEnv().Debug = debug;
  std::filesystem::remove_all(folder);
}

// Every key the program names literally must have its English text: a missing one shows in reports as its key
// split at capitals ("C O2 Report Total") and drops its arguments.
TEST(TextsFile, ShippedTableHoldsEveryKeyTheSourcesName) {
  struct TSourceTexts : TTexts {
    std::vector<std::string> SourceFolders() const override {
      return {std::string(TARVIK_SOURCE_DATA_DIR) + "/../src"};
    }
  };
  TSourceTexts shipped;
  ASSERT_EQ(shipped.ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
  const int missing = shipped.CheckSourceTexts();
  std::string list;
  for (const std::string& k : shipped.MissingSourceTexts()) list += k + "\n";
  EXPECT_EQ(missing, 0) << "Keys without a text in Texts.csv:\n" << list;
}

// A key names its arguments: "XX" the first, "YY" the second, "ZZ" the third. An English text that lost one shows
// the message without the value the caller passes ("File doesn't exist" without the file's name). The exceptions
// are keys whose callers pass fewer arguments than the key names, where a placeholder would show as it stands.
// Lines end with LF, CR LF or a lone CR, all alike; a key is held with its first letter capitalised (also a
// non-ASCII one); a repeated key adds a line; reading a second text replaces the first.
TEST(TextsFile, LineEndsKeyCaseAndRereading) {
  const std::string lines[] = {"G;Alpha;a;b", "G;beta;bb", "G;éclair;flash;éclair", "G;Alpha;custom"};
  for (const char* eol : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(eol[0] == '\r' ? (eol[1] == '\n' ? "CR LF" : "CR") : "LF");
    std::string text;
    for (const std::string& l : lines) text += l + eol;
    TTexts t;
    ASSERT_EQ(t.ReadText(text), 0);
    const TTextDictionary& d = t.TextDictionary();
    EXPECT_EQ(d.size(), 3u);
    ASSERT_TRUE(d.contains("Beta") && d.contains("Éclair") && d.contains("alpha"));
    EXPECT_EQ(d.find("Beta")->first, "Beta");
    EXPECT_EQ(d.find("ÉCLAIR")->first, "Éclair");  // the held key, not the one asked
    EXPECT_EQ(d.at("Éclair")[1], "éclair");
    EXPECT_EQ(d.at("Alpha").size(), 2u * kTextColumns);
    EXPECT_EQ(d.at("Alpha")[1], "b");
    EXPECT_EQ(d.at("Alpha")[kTextColumns], "custom");
    ASSERT_EQ(t.ReadText(std::string("G;Gamma;g") + eol), 0);
    EXPECT_EQ(t.TextDictionary().size(), 1u);
    EXPECT_EQ(t.TextDictionary().at("Gamma")[0], "g");
  }
}

// The table sizes itself from the LF count: lines ended by lone CRs outgrow that guess, and the table must grow
// without losing a key. Keys are compared eight bytes at a time, ASCII case folded: keys that differ only in their
// last byte, at every length about an eight-byte boundary, and in a letter's case or a non-letter next to a letter
// ("@" and "`" sit next to "A" and "a"), must stay apart.
TEST(TextsFile, ManyKeysLoneCrsAndKeysDifferingInOneByte) {
  std::string text;
  std::vector<std::pair<std::string, std::string>> keys;  // key, English
  for (int i = 0; i < 3000; ++i) keys.emplace_back("Key" + std::to_string(i), "text " + std::to_string(i));
  for (size_t len : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 24u, 25u}) {
    const std::string stem(len - 1, 'K');
    for (char last : {'A', 'B', '@', '[', '`', '{', '1', '~'}) {
      std::string key = stem + last;
      if (len == 1 && (last == '`' || last == '{')) continue;  // capitalised on reading: tested below
      keys.emplace_back(key, "t" + key);
    }
  }
  for (const auto& [key, english] : keys) text += "G;" + key + ";" + english + "\r";
  TTexts t;
  ASSERT_EQ(t.ReadText(text), 0);
  const TTextDictionary& d = t.TextDictionary();
  EXPECT_EQ(d.size(), keys.size());
  for (const auto& [key, english] : keys) {
    ASSERT_TRUE(d.contains(key)) << key;
    std::string upper = key;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto it = d.find(upper);
    ASSERT_NE(it, d.end()) << upper;
    EXPECT_EQ(it->second[0], english) << key;  // no two keys of this set fold to one another
  }
  std::map<std::string, int, std::less<>> seen;
  for (const auto& [key, entry] : d) ++seen[std::string(key)];
  EXPECT_EQ(seen.size(), keys.size());  // every key once
  for (const auto& [key, english] : keys) EXPECT_EQ(seen[key], 1) << key;
  EXPECT_FALSE(d.contains("Key3000"));
  EXPECT_FALSE(d.contains(std::string(16, 'K')));
  EXPECT_THROW(d.at("Key3000"), std::out_of_range);
  // Every size about a growth of the table: the key that makes it grow is found as well as the others.
  for (int n = 1; n <= 200; ++n) {
    std::string few;
    for (int i = 0; i < n; ++i) few += "G;K" + std::to_string(i) + ";t\r";
    TTexts small;
    ASSERT_EQ(small.ReadText(few), 0);
    for (int i = 0; i < n; ++i) ASSERT_TRUE(small.TextDictionary().contains("K" + std::to_string(i))) << n << " " << i;
  }
}

// The fields of a line are found by a scan sixteen bytes a step that marks the separators of the line's first 64
// bytes: separators on each side of those steps and of that reach, blanks and separators before the group,
// separators after the text, lines too short or commented, and a last line without its end, under each line end.
TEST(TextsFile, FieldsAreFoundWhereverTheSeparatorsFall) {
  struct TCase {
    std::string Line;
    std::string Key;      // the key held; empty: the line adds no key
    std::string English;  // its first translation
  };
  const auto group = [](size_t n) { return std::string(n, 'g'); };
  const std::vector<TCase> cases = {
      {"G;Short;s", "Short", "s"},
      {group(14) + ";K14;at 14 and 18", "K14", "at 14 and 18"},
      {group(15) + ";K15;at 15 and 19", "K15", "at 15 and 19"},
      {group(16) + ";K16;at 16 and 20", "K16", "at 16 and 20"},
      {group(59) + ";K59;the key's end at 63", "K59", "the key's end at 63"},
      {group(60) + ";K60;the key's end at 64", "K60", "the key's end at 64"},
      {group(62) + ";K62;the key's end beyond 64", "K62", "the key's end beyond 64"},
      {group(63) + ";K63;the group's end at 63", "K63", "the group's end at 63"},
      {group(64) + ";K64;both beyond 64", "K64", "both beyond 64"},
      {group(100) + ";" + std::string(30, 'L') + ";far", std::string(30, 'L'), "far"},
      {"G;Long;" + std::string(90, 't') + ";second", "Long", std::string(90, 't')},
      {"  \xC2\xA0 G;Blank;b", "Blank", "b"},
      {";;G;Two;t", "Two", "t"},
      {";;;G;Three;t", "G", "Three"},
      {"G;Trail;t;;;;", "Trail", "t"},
      {"G;KeyOnly;;;", "KeyOnly", ""},
      {"G;ab", "Ab", ""},
      {"G;a", "", ""},
      {"/G;Comment;c", "", ""},
      {"G/;Comment2;c", "", ""},
      {"G;;empty key", "", ""},
      {"Gx", "", ""},
      {"G;Last;l", "Last", "l"},  // last: without its line end, shorter than a step
  };
  for (const char* eol : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(eol[0] == '\r' ? (eol[1] == '\n' ? "CR LF" : "CR") : "LF");
    std::string text;
    for (size_t i = 0; i < cases.size(); ++i) text += cases[i].Line + (i + 1 < cases.size() ? eol : "");
    TTexts t;
    ASSERT_EQ(t.ReadText(text), 0);
    const TTextDictionary& d = t.TextDictionary();
    size_t keys = 0;
    for (const TCase& c : cases) {
      if (c.Key.empty()) continue;
      ++keys;
      ASSERT_TRUE(d.contains(c.Key)) << c.Line;
      EXPECT_EQ(d.at(c.Key)[0], c.English) << c.Line;
    }
    EXPECT_EQ(d.size(), keys);
    EXPECT_FALSE(d.contains("Comment") || d.contains("Comment2") || d.contains("A"));
  }
}

TEST(TextsFile, ShippedEnglishHoldsTheArgumentsItsKeyNames) {
  const std::map<std::string, const char*, std::less<>> exceptions = {
      {"Backtracking_TrackerWithGCRGreaterThanYYCanBeShaded", "the singular of the XX..YY key: the ratio comes first"},
      {"TankFullYYNotPumped", "the spilled volume is its only argument"},
      {"UntilYearYYYY", "YYYY is the year, its only argument"},
      {"SinceYearYYYY", "YYYY is the year, its only argument"},
      {"BatchCannotOpenResultFileXX", "its message passes no argument"},
      {"BatchInputFileXXInvalid", "its message passes no argument"},
      {"FieldXXNotRecognized", "its message passes no argument and appends the field after it"},
      {"FileXXDoesntExist", "its message passes no argument"},
      {"InvalidNumericFormatReadingXX", "its message passes no argument"},
      {"WiringResXXFarTooHigh", "its message puts the sub-array before the text and passes no argument"},
      {"WiringResXXSeemsTooHigh", "its message puts the sub-array before the text and passes no argument"},
      {"XXRequestQueued", "its message passes no argument"},
  };
  TTexts shipped;
  ASSERT_EQ(shipped.ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
  const std::pair<const char*, const char*> names[] = {{"XX", "{1}"}, {"YY", "{2}"}, {"ZZ", "{3}"}};
  std::string list;
  for (const auto& [key, entry] : shipped.TextDictionary()) {
    if (exceptions.contains(key)) continue;
    const std::string english = entry[0];
    for (const auto& [name, placeholder] : names) {
      if (key.find(name) != std::string::npos && english.find(placeholder) == std::string::npos) {
        list += std::string(key) + ": " + english + " (no " + placeholder + ")\n";
      }
    }
  }
  EXPECT_EQ(list, "") << "English texts without an argument their key names:\n" << list;
  for (const auto& e : exceptions) EXPECT_TRUE(shipped.TextDictionary().contains(e.first)) << e.first;
}

// The file has no quoting: a ";" inside a text ends it there, and what followed is read as the next language's
// text, which then opens with the blank that followed the ";". No translation of the shipped file opens so.
TEST(TextsFile, NoShippedTextIsCutByASeparatorInside) {
  std::ifstream in(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv", std::ios::binary);
  ASSERT_TRUE(in);
  std::string line, list;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty() || line[0] == '/' || (line.size() > 1 && line[1] == '/')) continue;
    size_t field = 0, start = 0;
    for (size_t at = line.find(';'); at != std::string::npos; start = at + 1, at = line.find(';', start)) {
      // Fields 4 on are translations.
      if (++field >= 3 && at + 1 < line.size() && line[at + 1] == ' ') {
        list += std::to_string(n) + ": " + line.substr(0, 80) + "\n";
        break;
      }
    }
  }
  EXPECT_EQ(list, "") << "Texts cut by a \";\" inside them:\n" << list;
}

// A key written twice is read by its first line only: a second line with another wording is a text no user sees,
// and the caller it was written for shows the first one. Keys already written so, each still to be settled
// between its callers, are listed; a new one is refused.
TEST(TextsFile, NoShippedKeyHasTwoEnglishWordings) {
  static const std::set<std::string> kToSettle = {
      "beginningvalue", "behaviouratlimits", "buildprofile", "choose", "clipboardcontentsnotvalid", "col_short",
      "comment_descr", "datasource", "domefieldbackfaces", "errorsreadingcontroller", "exporttable", "flowrate",
      "fromexternalprogram", "gcr", "geographicalcoord", "geositexxisnowsavedindb", "getfromcoord", "graphs",
      "hourly", "ie", "importeddataoverwritecontroller", "inputsidedcpvfield", "inputvoltage",
      "inputvoltageoptimiz", "invalidpvmodule", "number_ord_short", "outsidegeneratorunavailable",
      "pleasecheckitsparameters", "pleaserightclicktodelete", "pmpflowrvspowerheads", "save_infin",
      "sequencialdates", "stringdistribution", "tri", "uiivcurve", "usedparametersf", "v_element"};
  std::ifstream in(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv", std::ios::binary);
  ASSERT_TRUE(in);
  std::map<std::string, std::pair<int, std::string>> first;  // lower-case key: line and lower-case English
  std::string line, list;
  for (int n = 1; std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '/' || (line.size() > 1 && line[1] == '/')) continue;
    const size_t a = line.find(';'), b = a == std::string::npos ? a : line.find(';', a + 1);
    if (b == std::string::npos) continue;
    const size_t c = line.find(';', b + 1);
    const std::string key = LowerCaseStr(line.substr(a + 1, b - a - 1));
    const std::string english = LowerCaseStr(line.substr(b + 1, c == std::string::npos ? c : c - b - 1));
    const auto [it, added] = first.try_emplace(key, n, english);
    if (!added && it->second.second != english && !kToSettle.contains(key))
      list += key + ": lines " + std::to_string(it->second.first) + " and " + std::to_string(n) + "\n";
  }
  EXPECT_EQ(list, "") << "Keys written twice with different English:\n" << list;
}

TEST(Cipher, KnownVectors) {
  // SHA-1 of "abc" (FIPS 180) and RC4 with key "Key" on "Plaintext" (the classic published vector).
  const auto h = Sha1("abc");
  EXPECT_EQ(h[0], 0xA9);
  EXPECT_EQ(h[1], 0x99);
  EXPECT_EQ(h[19], 0x9D);
  std::string data = "Plaintext";
  TRc4("Key").Apply(data);
  EXPECT_EQ(data, std::string("\xBB\xF3\x16\xE8\xD9\x40\xAF\x0A\xD3", 9));
  // The key is the head of the pass phrase's hash; a 40-bit key carries eleven zero bytes of salt.
  const std::string key = Rc4KeyFromPassPhrase("abc");
  ASSERT_EQ(key.size(), 16u);
  EXPECT_EQ(static_cast<uint8_t>(key[0]), 0xA9);
  const std::string key40 = Rc4KeyFromPassPhrase("abc", 5);
  EXPECT_EQ(key40, key.substr(0, 5) + std::string(11, '\0'));
}

TEST(Cipher, FileToFileMatchesInMemoryAcrossBlocks) {
  std::string clear;
  for (int i = 0; i < 1500; ++i) clear += static_cast<char>('a' + i % 26);  // three 512-byte blocks
  const std::string source = TempPath("src.bin"), target = TempPath("dst.bin");
  std::ofstream(source, std::ios::binary) << DecipherData(clear, "phrase");
  ASSERT_EQ(DecipherFileCopy(source, target, "phrase"), 0);
  EXPECT_EQ(ReadAll(target), clear);
  std::string inMemory;
  ASSERT_TRUE(DecipherFileToMemory(source, "phrase", inMemory));
  EXPECT_EQ(inMemory, clear);
  std::filesystem::remove(target);
  EXPECT_NE(DecipherFileCopy(TempPath("absent.bin"), target, "phrase"), 0);
  EXPECT_FALSE(std::filesystem::exists(target));
  std::filesystem::remove(source);
}

}  // namespace
}  // namespace tarvik
