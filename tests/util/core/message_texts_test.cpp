// Every message a user can meet reads as words from the shipped texts table: each text key of each error code's
// recipe, and each key the variant and array checks look up, has its text. A key without one shows as its
// de-camel-cased form ("M L Requires Shadings"); a text made from the code's own name ("Self cons not defined" for
// eiUSN_SelfConsNotDefined) is such a form written into the table.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// The keys of T("Key" ...) calls (blanks allowed before the quote, not a longer name ending in T); "\t" in a key
// stands for a tab, as in the recipes' fixed texts.
std::vector<std::string> KeysOf(std::string_view aText) {
  std::vector<std::string> keys;
  for (size_t p = aText.find("T("); p != std::string_view::npos; p = aText.find("T(", p + 1)) {
    if (p > 0 && (std::isalnum(static_cast<unsigned char>(aText[p - 1])) != 0 || aText[p - 1] == '_')) continue;
    size_t q = p + 2;
    while (q < aText.size() && std::isspace(static_cast<unsigned char>(aText[q])) != 0) ++q;
    if (q >= aText.size() || aText[q] != '"') continue;
    const size_t end = aText.find('"', q + 1);
    if (end == std::string_view::npos) break;
    std::string key(aText.substr(q + 1, end - q - 1));
    for (size_t t = key.find("\\t"); t != std::string::npos; t = key.find("\\t", t + 1)) key.replace(t, 2, "\t");
    if (!key.empty()) keys.push_back(std::move(key));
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
  const size_t under = aKey.find('_');
  if (under == std::string_view::npos || under < 3 || under + 1 >= aKey.size() || aKey[0] != 'e' ||
      std::islower(static_cast<unsigned char>(aKey[1])) == 0)
    return {};
  for (size_t i = 2; i < under; ++i)
    if (std::isupper(static_cast<unsigned char>(aKey[i])) == 0 && std::isdigit(static_cast<unsigned char>(aKey[i])) == 0)
      return {};
  return aKey.substr(under + 1);
}

// The number of arguments each T("Key" ...) call of a recipe passes: the pieces after its ";", split at the commas
// outside brackets and quotes (an argument may itself hold T(...) calls and "a, b" texts).
std::vector<std::pair<std::string, int>> KeysWithArgumentCounts(std::string_view aRecipe) {
  std::vector<std::pair<std::string, int>> calls;
  for (size_t p = aRecipe.find("T(\""); p != std::string_view::npos; p = aRecipe.find("T(\"", p + 1)) {
    if (p > 0 && (std::isalnum(static_cast<unsigned char>(aRecipe[p - 1])) != 0 || aRecipe[p - 1] == '_')) continue;
    size_t q = aRecipe.find('"', p + 3);
    if (q == std::string_view::npos) break;
    const std::vector<std::string> key = KeysOf(aRecipe.substr(p, q + 1 - p));
    int depth = 1, count = 0;
    bool inText = false, inArguments = false;
    for (++q; q < aRecipe.size() && depth > 0; ++q) {
      const char c = aRecipe[q];
      if (inText) {
        inText = c != '"';
      } else if (c == '"') {
        inText = true;
      } else if (c == '(' || c == '[') {
        ++depth;
      } else if (c == ')' || c == ']') {
        --depth;
      } else if (depth == 1 && c == ';' && !inArguments) {
        inArguments = true;
        count = 1;
      } else if (depth == 1 && c == ',' && inArguments) {
        ++count;
      }
    }
    if (!key.empty()) calls.emplace_back(key.front(), count);
  }
  return calls;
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
  const fs::path src = fs::path(TARVIK_SOURCE_DATA_DIR) / ".." / "src" / "project";
  std::set<std::string> keys;
  for (const char* folder : {"variant_checks", "array_checks"}) {
    ASSERT_TRUE(fs::is_directory(src / folder)) << (src / folder);
    for (const fs::directory_entry& e : fs::directory_iterator(src / folder)) {
      if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
      std::ifstream in(e.path());
      const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (std::string& key : KeysOf(source)) keys.insert(std::move(key));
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

// A placeholder that no argument fills is shown as it stands ("neither ASCII nor CSV {2}"): every "{n}" of a text
// a recipe uses must be within the arguments that recipe passes.
TEST_F(MessageTextsTest, EveryPlaceholderOfARecipesTextIsFilled) {
  std::ostringstream all;
  int calls = 0, n = 0;
  for (const TRecipe& r : kRecipes)
    for (const auto& [key, count] : KeysWithArgumentCounts(r.Text)) {
      ++calls;
      const std::string text = English(key);
      for (size_t p = text.find('{'); p != std::string::npos; p = text.find('{', p + 1)) {
        const size_t end = text.find('}', p);
        if (end == std::string::npos || end == p + 1) continue;
        const std::string digits = text.substr(p + 1, end - p - 1);
        if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
        if (std::stoi(digits) > count) {
          ++n;
          all << "\n  " << r.Name << ": \"" << key << "\" (" << count << " argument(s)): " << text;
          break;
        }
      }
    }
  EXPECT_GT(calls, 1000);  // the walk reached the recipes' calls
  EXPECT_EQ(n, 0) << "texts with a placeholder their recipe does not fill:" << all.str();
}

}  // namespace
}  // namespace tarvik
