/*
 * Builds the table of parameter descriptions from param_ident.def, the same list that makes the
 * TParamIdent values, so the two agree. Lookups go through two indexes over that table, by number
 * and by lowercase name, each built on first use and constant afterwards. Descriptions are handed
 * out as pointers and views into static storage, valid for the whole run.
 */
#include "util/core/param_ident.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>

#include "util/text/string_utils.h"

namespace tarvik {

namespace {

#define TARVIK_CALLER_DEFAULT std::numeric_limits<double>::quiet_NaN()
constexpr TParamInfo kParamInfos[] = {
#define TARVIK_PARAM_IDENT(name, number, category, dflt, minVal, maxVal, minDec, maxDec, unit, caption) \
  {name, #name, category, dflt, minVal, maxVal, minDec, maxDec, unit, caption},
#include "util/core/param_ident.def"
#undef TARVIK_PARAM_IDENT
};
#undef TARVIK_CALLER_DEFAULT

constexpr std::string_view kTitleNames[] = {
    "None",          "Meteo",          "PVModules",           "Converter",          "Batteries",
    "Pumps",         "Controllers",    "SystemDesign",        "GenSystemVerif",     "GridSystemVerif",
    "StandAloneSystemVerif", "PumpingSystemVerif", "Simulation", "CarbonBalance", "GridPreSiz",
    "BattPreSiz",    "PumpPreSiz",     "PreSizeCosts",        "Last",
};
// Catches a category added without a name, or the reverse, but not a wrong order: the names must
// follow TParamTitle.
static_assert(std::size(kTitleNames) == pt_Last + 1);

constexpr int kMaxNumber = [] {
  int m = 0;
  for (const auto& p : kParamInfos) m = std::max(m, static_cast<int>(p.Ident));
  return m;
}();

// Number -> position in kParamInfos (or -1), built once.
const std::array<int16_t, kMaxNumber + 1>& IndexByNumber() {
  // With numbers 1, 2 and 5 the array would have six entries, and 0, 3 and 4 would stay at -1.
  // Numbers serve as subscripts, so none may be negative.
  static const auto index = [] {
    std::array<int16_t, kMaxNumber + 1> a;
    a.fill(-1);
    for (size_t i = 0; i < std::size(kParamInfos); ++i) a[kParamInfos[i].Ident] = static_cast<int16_t>(i);
    return a;
  }();
  return index;
}

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

const std::unordered_map<std::string, TParamIdent>& IndexByName() {
  static const auto index = [] {
    std::unordered_map<std::string, TParamIdent> m;
    // Keys lose their "pi_" and their capitals, so ParamIdentFromName has to treat a name the same
    // way before it searches.
    for (const auto& p : kParamInfos) m.emplace(LowerAscii(p.Name.substr(3)), p.Ident);
    return m;
  }();
  return index;
}

}  // namespace

std::string_view ParamTitleName(TParamTitle title) {
  return title <= pt_Last ? kTitleNames[title] : std::string_view{};
}

std::string ParamTitleTextKey(TParamTitle title) { return "ParamCat_" + std::string(ParamTitleName(title)); }

std::span<const TParamInfo> ParamInfos() { return kParamInfos; }

const TParamInfo* FindParamInfo(int number) {
  if (number < 0 || number > kMaxNumber) return nullptr;
  const int16_t i = IndexByNumber()[number];
  return i < 0 ? nullptr : &kParamInfos[i];
}

// The cast selects the int overload; without it the function would call itself without end.
const TParamInfo* FindParamInfo(TParamIdent ident) { return FindParamInfo(static_cast<int>(ident)); }

std::string_view ParamIdentName(TParamIdent ident) {
  const TParamInfo* p = FindParamInfo(ident);
  return p ? p->Name : std::string_view{};
}

std::optional<TParamIdent> ParamIdentFromName(std::string_view name) {
  // The length test keeps a bare "pi_" from being shortened to an empty name. "pi_TimeShiftMax"
  // and "TimeShiftMax" both end up searching for "timeshiftmax".
  if (name.size() > 3 && SameTextAscii(name.substr(0, 3), "pi_")) name.remove_prefix(3);
  auto it = IndexByName().find(LowerAscii(name));
  if (it == IndexByName().end()) return std::nullopt;
  return it->second;
}

bool IsKnownParamIdent(int number) { return FindParamInfo(number) != nullptr; }

}  // namespace tarvik
