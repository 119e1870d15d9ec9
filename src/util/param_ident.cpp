#include "util/param_ident.h"

namespace tarvik {

namespace {

struct TParamIdentEntry {
  TParamIdent Ident;
  std::string_view Name;
};

constexpr TParamIdentEntry kParamIdents[] = {
#define TARVIK_PARAM_IDENT(name, number) {name, #name},
#include "util/param_ident.def"
#undef TARVIK_PARAM_IDENT
};

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::string_view ParamIdentName(TParamIdent ident) {
  for (const auto& e : kParamIdents)
    if (e.Ident == ident) return e.Name;
  return {};
}

std::optional<TParamIdent> ParamIdentFromName(std::string_view name) {
  for (const auto& e : kParamIdents) {
    if (SameNoCase(e.Name, name) || SameNoCase(e.Name.substr(3), name)) return e.Ident;
  }
  return std::nullopt;
}

bool IsKnownParamIdent(int number) {
  for (const auto& e : kParamIdents)
    if (e.Ident == number) return true;
  return false;
}

}  // namespace tarvik
