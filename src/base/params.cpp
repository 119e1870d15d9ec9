/*
 * Keeps a table of model parameters filled from text and answers lookups with the caller's default
 * when an entry is absent. ReadFile loads the whole file and passes it to ReadText, which adds one
 * entry per valid line. InstallGlobalParams connects the shared table to the hidden parameter
 * lookup.
 */
#include "base/params.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "util/log.h"
#include "util/runtime_env.h"
#include "util/string_utils.h"

namespace tarvik {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The whole text must be a finite number: "1,5" and "inf" are refused. A leading "+" is removed
// because std::from_chars does not accept one. Use value only when the result is true.
bool ParseReal(std::string_view s, double& value) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(value);
}

std::optional<TParamIdent> IdentOf(std::string_view field) {
  field = Trim(field);
  int number = 0;
  auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), number);
  // A field that is entirely a number is never tried as a name, even when the number is unknown.
  if (ec == std::errc() && end == field.data() + field.size()) {
    if (IsKnownParamIdent(number)) return static_cast<TParamIdent>(number);
    return std::nullopt;
  }
  return ParamIdentFromName(field);
}

double ReadGlobalParam(TParamIdent ident, double defaultValue) { return GlobalParams().GetVal(ident, defaultValue); }

}  // namespace

bool TParam::IsDefault() const { return std::fabs(ActualVal - DefaultVal) <= 1e-7; }

double TParams::GetVal(TParamIdent aIdent, double aDefault) const {
  auto it = fParams.find(aIdent);
  return it != fParams.end() ? it->second.ActualVal : aDefault;
}

int32_t TParams::GetIntegerVal(TParamIdent aIdent, int32_t aDefault) const {
  auto it = fParams.find(aIdent);
  if (it == fParams.end()) return aDefault;
  const double v = std::round(it->second.ActualVal);
  // The range is tested before the cast, since converting a double outside int32_t is undefined.
  // The negated form also sends NaN to the default.
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) return aDefault;
  return static_cast<int32_t>(v);
}

void TParams::SetVal(TParamIdent aIdent, double aValue) {
  auto it = fParams.find(aIdent);
  if (it != fParams.end()) it->second.ActualVal = aValue;
}

void TParams::Add(TParamIdent aIdent, double aDefaultVal) {
  // Assignment replaces an existing entry, so the later of two lines for one parameter wins.
  fParams[aIdent] = TParam{aIdent, aDefaultVal, aDefaultVal};
}

// The pointer stays valid while other entries are added, but not after Clear or CopyInst.
const TParam* TParams::Find(TParamIdent aIdent) const {
  auto it = fParams.find(aIdent);
  return it != fParams.end() ? &it->second : nullptr;
}

tErrorRec TParams::ReadFile(const std::string& aFileName) {
  std::ifstream in(aFileName, std::ios::binary);
  if (!in) {
    tErrorRec rec;
    rec.SetError(ebIOF_FileNotFound, {}, aFileName);
    rec.EFileName = aFileName;
    return rec;
  }
  std::ostringstream content;
  content << in.rdbuf();
  return ReadText(content.str(), aFileName);
}

tErrorRec TParams::ReadText(std::string_view aContent, const std::string& aFileName) {
  tErrorRec rec;
  int lineNo = 0;
  size_t start = 0;
  while (start <= aContent.size()) {
    size_t lf = aContent.find('\n', start);
    std::string_view line =
        Trim(aContent.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start));
    // Going one past the size ends the loop after a last line without line feed, which is still
    // handled.
    start = lf == std::string_view::npos ? aContent.size() + 1 : lf + 1;
    ++lineNo;
    if (SameTextAscii(line, "END")) break;
    if (line.empty() || line.front() == '#' || line.substr(0, 2) == "//") continue;
    const size_t sep = line.find(';');
    if (sep == std::string_view::npos) {
      WriteLogMsg("Line " + std::to_string(lineNo) + " without value: " + std::string(line), "TParams", "ReadText",
                  ltWarn);
      continue;
    }
    std::optional<TParamIdent> ident = IdentOf(line.substr(0, sep));
    if (!ident) {
      WriteLogMsg("Unknown parameter at line " + std::to_string(lineNo) + ": " + std::string(line), "TParams",
                  "ReadText", ltWarn);
      continue;
    }
    std::string_view rest = line.substr(sep + 1);
    double value = 0;
    // The value ends at the next ";": "12; 0.5; note" gives 0.5.
    if (!ParseReal(rest.substr(0, rest.find(';')), value)) {
      rec.SetError(efIOF_ErrorReadingFile, {}, aFileName);
      rec.EFileName = aFileName;
      rec.IValue = lineNo;
      rec.EContext = "Line " + std::to_string(lineNo) + ": " + std::string(line);
      return rec;
    }
    // The value read becomes both default and actual value, so IsDefault holds until SetVal
    // changes it.
    Add(*ident, value);
  }
  return rec;
}

TParams& GlobalParams() {
  static TParams params;
  return params;
}

// The table is looked up at each call, so parameters read after installing are found too.
void InstallGlobalParams() { SetHiddenParamReader(&ReadGlobalParam); }

}  // namespace tarvik
