#include "util/param_ident.h"

#include "util/string_utils.h"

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

}  // namespace

std::string_view ParamIdentName(TParamIdent ident) {
  for (const auto& e : kParamIdents)
    if (e.Ident == ident) return e.Name;
  return {};
}

std::optional<TParamIdent> ParamIdentFromName(std::string_view name) {
  for (const auto& e : kParamIdents) {
    if (SameTextAscii(e.Name, name) || SameTextAscii(e.Name.substr(3), name)) return e.Ident;
  }
  return std::nullopt;
}

bool IsKnownParamIdent(int number) {
  for (const auto& e : kParamIdents)
    if (e.Ident == number) return true;
  return false;
}

}  // namespace tarvik
