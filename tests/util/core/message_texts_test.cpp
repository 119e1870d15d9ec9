// Every message a user can meet reads as words from the shipped texts table: each text key of each error code's
// recipe, and each key the variant and array checks look up, has its text. A key without one shows as its
// de-camel-cased form ("M L Requires Shadings"); a text made from the code's own name ("Self cons not defined" for
// eiUSN_SelfConsNotDefined) is such a form written into the table.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/core/error_codes.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

struct TRecipe {
  TErrorCode Code;
  std::string_view Name;
  std::string_view Text;
};

constexpr TRecipe kRecipes[] = {
#define TARVIK_ERROR_MESSAGE(name, recipe) {name, #name, recipe},
#include "util/core/error_messages.def"
#undef TARVIK_ERROR_MESSAGE
};

// The keys of T("Key" ...) pieces; "\t" in a key stands for a tab, as in the recipes' fixed texts.
std::vector<std::string> KeysOf(std::string_view aText) {
  static const std::regex kKey(R"~(\bT\("([^"]+)")~");
  std::vector<std::string> keys;
  const std::string text(aText);
  for (std::sregex_iterator it(text.begin(), text.end(), kKey), end; it != end; ++it) {
    std::string key = (*it)[1].str();
    for (size_t p = key.find("\\t"); p != std::string::npos; p = key.find("\\t", p + 1)) key.replace(p, 2, "\t");
    keys.push_back(std::move(key));
  }
  return keys;
}

// Letters and digits only, lower case: "Self cons not defined" and "SelfConsNotDefined" are the same.
std::string Squeezed(std::string_view aText) {
  std::string s;
  for (const char c : aText)
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The part of a code's name after its kind and area ("eiUSN_"), or nothing for a key that is no code's name.
std::string_view NameAfterCodePrefix(std::string_view aKey) {
  static const std::regex kCodeName("^e[a-z][A-Z0-9]+_.+");
  if (!std::regex_match(std::string(aKey), kCodeName)) return {};
  return aKey.substr(aKey.find('_') + 1);
}

class MessageTextsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fTexts = new TTexts();
    ASSERT_EQ(fTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
  }
  static void TearDownTestSuite() {
    delete fTexts;
    fTexts = nullptr;
  }
  // The English text of the key, empty when the table has none.
  static std::string English(std::string_view aKey) {
    std::string text;
    fTexts->GetText(text, aKey, nullptr, -1, 0, true, lgEnglish);
    return text;
  }
  // Why the key fails (empty when it has a text of its own).
  static std::string Fault(std::string_view aKey) {
    const std::string text = English(aKey);
    if (text.empty()) return "no text";
    const std::string_view after = NameAfterCodePrefix(aKey);
    if (!after.empty() && Squeezed(after) == Squeezed(text)) return "its text is the code's name: \"" + text + "\"";
    return {};
  }
  static TTexts* fTexts;
};
TTexts* MessageTextsTest::fTexts = nullptr;

TEST_F(MessageTextsTest, EveryErrorCodesRecipeFindsItsTexts) {
  int keys = 0;
  std::vector<std::string> faults;
  for (const TRecipe& r : kRecipes)
    for (const std::string& key : KeysOf(r.Text)) {
      ++keys;
      if (const std::string why = Fault(key); !why.empty())
        faults.push_back(std::string(r.Name) + ": \"" + key + "\" " + why);
    }
  EXPECT_GT(keys, 1000);  // the walk reached the table
  std::ostringstream all;
  for (const std::string& f : faults) all << "\n  " << f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " key(s) of the error messages without a text:" << all.str();
}

TEST_F(MessageTextsTest, EveryKeyOfTheVariantAndArrayChecksFindsItsText) {
  namespace fs = std::filesystem;
  static const std::regex kKey(R"~(\bT\(\s*"([^"]+)")~");
  const fs::path src = fs::path(TARVIK_SOURCE_DATA_DIR) / ".." / "src" / "project";
  std::set<std::string> keys;
  for (const char* folder : {"variant_checks", "array_checks"}) {
    ASSERT_TRUE(fs::is_directory(src / folder)) << (src / folder);
    for (const fs::directory_entry& e : fs::directory_iterator(src / folder)) {
      if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
      std::ifstream in(e.path());
      const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (std::sregex_iterator it(source.begin(), source.end(), kKey), end; it != end; ++it) keys.insert((*it)[1].str());
    }
  }
  // The two texts of the areas that are not active, looked up where the checks set them.
  ASSERT_TRUE(keys.contains("MLRequiresShadings") && keys.contains("ShadingsNotActivated"));
  std::ostringstream all;
  int n = 0;
  for (const std::string& key : keys)
    if (const std::string why = Fault(key); !why.empty()) {
      ++n;
      all << "\n  \"" << key << "\" " << why;
    }
  EXPECT_EQ(n, 0) << "keys of the checks without a text:" << all.str();
}

}  // namespace
}  // namespace tarvik
