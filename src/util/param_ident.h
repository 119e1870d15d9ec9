#pragma once
// Identifiers of the hidden model parameters (the table itself is kept by the environment layer).
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvik {

enum TParamIdent : int16_t {
  pi_None = 0,
#define TARVIK_PARAM_IDENT(name, number) name = number,
#include "util/param_ident.def"
#undef TARVIK_PARAM_IDENT
};

// The identifier's name ("pi_TimeShiftMax"); empty for a number without a name.
std::string_view ParamIdentName(TParamIdent ident);
// The identifier of a name, with or without its "pi_" prefix, case ignored; nothing for an unknown name.
std::optional<TParamIdent> ParamIdentFromName(std::string_view name);
// Whether the number names a listed identifier.
bool IsKnownParamIdent(int number);

}  // namespace tarvik
