/*
 * Builds the path of a rules file, streams its lines to a callback and turns single fields into
 * text or numbers. The numeric readers build on RulesField and answer 0 for an empty field, so
 * callers cannot tell it from a written 0.
 */
#include "project/vendor/rules_file.h"

#include <cmath>

#include "util/core/runtime_env.h"
#include "util/files/buf_str.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

std::string RulesFilePath(std::string_view aFileName) {
  // A slash is added when the folder lacks one; an empty folder leaves the bare file name, which
  // is relative to the working directory.
  std::string dir = RuntimeEnv().DataROPath;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + std::string(aFileName);
}

tErrorRec ReadRulesLines(const std::string& aPath, const std::function<void(const std::string&)>& aLine) {
  tErrorRec rec;
  // Read-only, no error display; a file another process holds is tried a second time, a second later.
  TBufStr in(aPath, dosRead, 500, static_cast<int>(kRulesLineLimit), false, false, 0, 2);
  if (in.IOError != 0) {
    rec.SetError(efIOF_Generic_IOError, {}, std::to_string(in.IOError));
    return rec;
  }
  std::string line;
  while (in.Readln(line)) aLine(line);
  return rec;
}

bool RulesContains(std::string_view aModel, std::string_view aField) {
  const std::string m = UpperCaseStr(TrimSpaces(aModel)), f = UpperCaseStr(TrimSpaces(aField));
  // An empty field would be found in any text, so it is answered here and matches only an empty
  // model.
  if (f.empty()) return m.empty();
  return m.find(f) != std::string::npos;
}

std::string RulesField(std::string_view aLine, int aCol) { return NthField(aLine, aCol, ';'); }

int32_t RulesFieldInt(std::string_view aLine, int aCol) {
  const std::string f = TrimSpaces(RulesField(aLine, aCol));
  if (f.empty()) return 0;
  const double v = ValR(f);
  // Outside input: a value no integer can hold reads as 0.
  if (!std::isfinite(v) || v > 2147483647.0 || v < -2147483648.0) return 0;
  // The fraction is cut toward zero: 12.7 gives 12.
  return static_cast<int32_t>(v);
}

double RulesFieldReal(std::string_view aLine, int aCol) {
  const std::string f = TrimSpaces(RulesField(aLine, aCol));
  if (f.empty()) return 0.0;
  const double v = ValR(f);
  return std::isfinite(v) ? v : 0.0;
}

}  // namespace tarvik
