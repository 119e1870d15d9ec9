/*
 * Builds the message of an error code by interpreting its recipe, a small text notation taken from
 * a table fixed at compile time. GetErrorMessage hands the caller texts to BuildMessage, which
 * finds the recipe through kRowOfCode and runs a TRecipeEvaluator over it in one pass from left to
 * right. Since a recipe can pull in another message, the evaluator, BuildMessage and IOErrorText
 * call one another and pass on a depth limited by kMaxNesting. A malformed recipe ends the pass
 * early without an exception, and only the WellFormed flag reports it.
 */
#include "util/core/error_messages.h"

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "util/core/global_vars.h"
#include "util/core/param_ident.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

struct TMessageRow {
  TErrorCode Code;
  std::string_view Recipe;
};

constexpr TMessageRow kMessageRows[] = {
#define TARVIK_ERROR_MESSAGE(name, recipe) {name, recipe},
#include "util/core/error_messages.def"
#undef TARVIK_ERROR_MESSAGE
};

// Strict increase rules out duplicates as well as disorder, and testing the last row against
// ecLast then covers the rows before it. kRowOfCode relies on this, because it uses Code as an
// array index without a check of its own.
constexpr bool RowsInIncreasingOrder() {
  for (size_t i = 1; i < std::size(kMessageRows); ++i)
    if (kMessageRows[i].Code <= kMessageRows[i - 1].Code) return false;
  return kMessageRows[std::size(kMessageRows) - 1].Code < ecLast;
}
static_assert(RowsInIncreasingOrder(), "error_messages.def: codes must be listed once, in increasing order");

// Row of each code, -1 for a code without recipe.
constexpr auto kRowOfCode = [] {
  std::array<int16_t, ecLast + 1> index{};
  for (auto& i : index) i = -1;
  for (size_t i = 0; i < std::size(kMessageRows); ++i) index[kMessageRows[i].Code] = static_cast<int16_t>(i);
  return index;
}();

std::string_view RecipeOf(TErrorCode code) {
  // kRowOfCode ends at ecLast, so the bound has to be tested before the lookup.
  if (code > ecLast) return {};
  int16_t row = kRowOfCode[code];
  return row < 0 ? std::string_view{} : kMessageRows[row].Recipe;
}

// message(n) may refer to another recipe; a bound keeps a faulty table from recursing without end.
constexpr int kMaxNesting = 4;

std::string IOErrorText(std::string_view numberText, int depth);
std::string BuildMessage(TErrorCode code, tErrOptions options, const std::string_view (&strs)[4], int depth,
                         bool* wellFormed);

// Evaluates one recipe (the notation is described at the top of error_messages.def). With eval false the
// pieces are only parsed, so that untaken branches are stepped over without any lookup.
class TRecipeEvaluator {
 public:
  // The recipe and the array of caller texts are referred to, not copied, so both must outlive the
  // evaluator.
  TRecipeEvaluator(std::string_view recipe, tErrOptions options, const std::string_view (&strs)[4], int depth)
      : fSrc(recipe), fOptions(options), fStrs(strs), fDepth(depth) {}

  // The message; WellFormed tells whether the whole recipe was understood.
  std::string Run() {
    std::string out;
    SkipBlanks();
    if (fPos >= fSrc.size()) return out;
    // Both branches are parsed, but just one writes to out. With the recipe if aStr1 is empty:
    // "A"; otherwise: "B" and a first text "x", cond is false, "A" is stepped over and the message
    // is "B".
    if (PeekWord("if")) {
      TakeWord();
      bool cond = Condition();
      Expect(':');
      Sequence(out, cond);
      Expect(';');
      ExpectWord("otherwise");
      Expect(':');
      Sequence(out, !cond);
    } else {
      Sequence(out, true);
    }
    SkipBlanks();
    if (fPos != fSrc.size()) Fail();
    return out;
  }
  bool WellFormed() const { return fOk; }

 private:
  // Jumping to the end of the source makes the later peeks and loops stop by themselves, so the
  // parsing methods need not test for failure after each step. fOk never returns to true.
  void Fail() {
    fOk = false;
    fPos = fSrc.size();
  }
  void SkipBlanks() {
    while (fPos < fSrc.size() && fSrc[fPos] == ' ') ++fPos;
  }
  bool Peek(char c) {
    SkipBlanks();
    return fPos < fSrc.size() && fSrc[fPos] == c;
  }
  void Expect(char c) {
    if (Peek(c))
      ++fPos;
    else
      Fail();
  }
  // The backquote counts as a word character, so an option name is read as one word together with
  // its backquotes, and the names it is compared with include them.
  static bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '`';
  }
  std::string_view PeekWordText() {
    SkipBlanks();
    size_t end = fPos;
    while (end < fSrc.size() && IsWordChar(fSrc[end])) ++end;
    return fSrc.substr(fPos, end - fPos);
  }
  bool PeekWord(std::string_view word) { return PeekWordText() == word; }
  std::string_view TakeWord() {
    std::string_view w = PeekWordText();
    fPos += w.size();
    if (w.empty()) Fail();
    return w;
  }
  void ExpectWord(std::string_view word) {
    if (TakeWord() != word) Fail();
  }
  uint32_t Number() {
    std::string_view w = TakeWord();
    uint32_t n = 0;
    // Nine digits give at most 999999999, which fits uint32_t without wrapping.
    if (w.empty() || w.size() > 9) Fail();
    for (char c : w) {
      if (c < '0' || c > '9') {
        Fail();
        return 0;
      }
      n = n * 10 + static_cast<uint32_t>(c - '0');
    }
    return n;
  }
  // A double-quoted literal; "\t", "\\" and "\"" stand for a tab, a backslash and a quote.
  void Literal(std::string& out, bool eval) {
    if (!Peek('"')) {
      Fail();
      return;
    }
    ++fPos;
    while (fPos < fSrc.size() && fSrc[fPos] != '"') {
      char c = fSrc[fPos++];
      // A backslash takes the next character with it, so an escaped quote does not end the
      // literal. Any character other than t stands for itself.
      if (c == '\\' && fPos < fSrc.size()) {
        char e = fSrc[fPos++];
        c = e == 't' ? '\t' : e;
      }
      if (eval) out += c;
    }
    if (fPos >= fSrc.size()) {
      Fail();
      return;
    }
    ++fPos;
  }
  // The caller text named aStr1 .. aStr4, or -1.
  static int CallerTextIndex(std::string_view w) {
    if (w.size() == 5 && w.substr(0, 4) == "aStr" && w[4] >= '1' && w[4] <= '4') return w[4] - '1';
    return -1;
  }
  static bool OptionOfName(std::string_view w, tErrOption& option) {
    static constexpr std::pair<std::string_view, tErrOption> kNames[] = {
        {"`eoDialog`", eoDialog},   {"`eoAddComm`", eoAddComm}, {"`eoSpecial`", eoSpecial},
        {"`eoPrjForm`", eoPrjForm}, {"`eoParam3`", eoParam3},
    };
    for (const auto& [name, o] : kNames)
      if (w == name) {
        option = o;
        return true;
      }
    return false;
  }

  bool Condition() {
    std::string_view subject = TakeWord();
    ExpectWord("is");
    bool negate = false;
    if (PeekWord("not")) {
      TakeWord();
      negate = true;
    }
    bool result = false;
    tErrOption option{};
    int text = CallerTextIndex(subject);
    if (OptionOfName(subject, option)) {
      ExpectWord("set");
      result = fOptions.Contains(option);
    } else if (text >= 0) {
      // The literal is evaluated even in a branch that is stepped over, since this method has no
      // eval flag. The comparison is exact, including case and blanks.
      if (Peek('"')) {
        std::string value;
        Literal(value, true);
        result = fStrs[text] == value;
      } else {
        ExpectWord("empty");
        result = fStrs[text].empty();
      }
    } else {
      Fail();
    }
    return negate ? !result : result;
  }

  void Sequence(std::string& out, bool eval) {
    Term(out, eval);
    while (fOk && Peek('+')) {
      ++fPos;
      Term(out, eval);
    }
  }

  void Term(std::string& out, bool eval) {
    if (!fOk) return;
    if (Peek('"')) return Literal(out, eval);
    // The condition follows the pieces it governs, so they go into a buffer first and are added or
    // dropped once it is known. With eval true, lookups inside the brackets therefore happen even
    // if the condition turns out false.
    if (Peek('[')) {
      ++fPos;
      std::string pieces;
      Sequence(pieces, eval);
      ExpectWord("if");
      bool cond = Condition();
      Expect(']');
      if (eval && cond) out += pieces;
      return;
    }
    std::string_view w = TakeWord();
    if (w == "T") return Translated(out, eval);
    if (int text = CallerTextIndex(w); text >= 0) {
      if (eval) out += fStrs[text];
    } else if (w == "CRLF") {
      if (eval) out += "\r\n";
    } else if (w == "LF") {
      if (eval) out += '\n';
    } else if (w == "TAB") {
      if (eval) out += '\t';
    } else if (w == "QUOTE") {
      if (eval) out += '"';
    } else if (w == "message") {
      Expect('(');
      uint32_t code = Number();
      Expect(')');
      // The range is tested before the cast to TErrorCode, and in untaken branches too, so a wrong
      // number is found by parsing alone.
      if (code > ecLast) Fail();
      if (eval && fOk) {
        // The nested message receives neither the options nor the texts of the outer one, so an
        // aStr1 in its recipe is empty. GetErrorMessage starts at depth 0; a reference met at
        // depth 4 adds nothing.
        static constexpr std::string_view kNoTexts[4] = {};
        if (fDepth < kMaxNesting)
          out += BuildMessage(static_cast<TErrorCode>(code), tErrOptions{}, kNoTexts, fDepth + 1, nullptr);
      }
    } else if (w == "`Version`") {
      if (eval) out += RuntimeVersion().ToString();
    } else if (w == "`TimeShiftMax`") {
      if (eval) out += ReStr(GetHiddenParamVal(pi_TimeShiftMax, 0.0), 0, 0);
    } else if (w == "`UName_W`") {
      if (eval) out += UName_W();
    } else if (w == "`IOErrorText`") {
      if (eval) out += IOErrorText(fStrs[0], fDepth);
    } else {
      Fail();
    }
  }

  // T("Key"[, options][; argument, ...])
  void Translated(std::string& out, bool eval) {
    // A comma before the semicolon introduces the options number, while commas after it separate
    // arguments. For example, T("Key", 2; aStr1, "m") gives textOptions 2 and two arguments.
    Expect('(');
    std::string key;
    Literal(key, eval);
    uint32_t textOptions = 0;
    if (Peek(',')) {
      ++fPos;
      textOptions = Number();
    }
    std::vector<std::string> args;
    if (Peek(';')) {
      ++fPos;
      do {
        std::string arg;
        Sequence(arg, eval);
        args.push_back(std::move(arg));
      } while (fOk && Peek(',') && (++fPos, true));
    }
    Expect(')');
    // The whole call has been parsed by now, so stepping over it leaves the position right behind
    // the closing parenthesis.
    if (!eval || !fOk) return;
    if (args.empty())
      out += T(key, textOptions);
    else
      out += T(key, std::span<const std::string>(args), textOptions);
  }

  std::string_view fSrc;
  size_t fPos = 0;
  bool fOk = true;
  tErrOptions fOptions;
  const std::string_view (&fStrs)[4];
  int fDepth;
};

// Text of a file error number given as text: nothing for 0, the access-denied message for 5, otherwise the
// file error text. The reading must not disturb the caller's series of conversions nor report anything.
std::string IOErrorText(std::string_view numberText, int depth) {
  // The two fields are put back before the first return below. A return inserted above the
  // restoring lines would leave the caller with the zeroed values.
  TGlobalVars& vars = ThreadGlobalVars();
  const int16_t savedErrStr = vars.ErrStr;
  const int32_t savedValErrMessage = vars.ValErrMessage;
  vars.ErrStr = 0;
  vars.ValErrMessage = 0;
  const int32_t n = ValLongInt(numberText);
  vars.ErrStr = savedErrStr;
  vars.ValErrMessage = savedValErrMessage;
  if (n == 0) return {};
  if (n == 5) {
    static constexpr std::string_view kNoTexts[4] = {};
    return depth < kMaxNesting ? BuildMessage(efIOF_FileAccessDenied, tErrOptions{}, kNoTexts, depth + 1, nullptr)
                               : std::string{};
  }
  // FileErrorText takes an int16_t, and narrowing a larger number would name a different error:
  // 65541 would wrap to 5.
  if (n < std::numeric_limits<int16_t>::min() || n > std::numeric_limits<int16_t>::max())
    return T("UnregisteredI_OError") + " " + std::to_string(n);
  return FileErrorText(static_cast<int16_t>(n));
}

// Serves outer and nested messages alike. Nested calls pass a null wellFormed, so the flag speaks
// for the outermost recipe alone.
std::string BuildMessage(TErrorCode code, tErrOptions options, const std::string_view (&strs)[4], int depth,
                         bool* wellFormed) {
  std::string_view recipe = RecipeOf(code);
  if (recipe.empty()) {
    if (wellFormed) *wellFormed = true;
    return {};
  }
  TRecipeEvaluator evaluator(recipe, options, strs, depth);
  std::string result = evaluator.Run();
  if (wellFormed) *wellFormed = evaluator.WellFormed();
  return result;
}

}  // namespace

std::string GetErrorMessage(TErrorCode aErrorCode, tErrOptions aOptions, std::string_view aStr1,
                            std::string_view aStr2, std::string_view aStr3, std::string_view aStr4) {
  const std::string_view strs[4] = {aStr1, aStr2, aStr3, aStr4};
  return BuildMessage(aErrorCode, aOptions, strs, 0, nullptr);
}

bool HasErrorMessageRecipe(TErrorCode aErrorCode) { return !RecipeOf(aErrorCode).empty(); }

bool ErrorMessageRecipeIsValid(TErrorCode aErrorCode) {
  // Untaken branches are parsed as well, so one evaluation checks the whole recipe.
  static constexpr std::string_view kTexts[4] = {"1", "2", "3", "4"};
  bool wellFormed = false;
  // Starting at kMaxNesting keeps references to other messages from being expanded, so the result
  // concerns this recipe only. Text lookups in the taken branch still run.
  BuildMessage(aErrorCode, tErrOptions{}, kTexts, kMaxNesting, &wellFormed);
  return wellFormed;
}

}  // namespace tarvik
