#pragma once
// Message texts of the error codes. Every code has a fixed recipe (error_messages.def) that says which translated
// texts, caller texts and fixed joiners make up its message; GetErrorMessage evaluates it. A code without a recipe
// gives an empty message, and the routine never fails.
#include <string>
#include <string_view>

#include "util/core/error_codes.h"
#include "util/core/error_rec.h"

namespace tarvik {

// The message of aErrorCode built with the caller's options (the recipes read eoDialog, eoAddComm, eoSpecial,
// eoPrjForm and eoParam3) and up to four caller texts, which are inserted as they are.
std::string GetErrorMessage(TErrorCode aErrorCode, tErrOptions aOptions = {}, std::string_view aStr1 = {},
                            std::string_view aStr2 = {}, std::string_view aStr3 = {}, std::string_view aStr4 = {});

// Whether the code has a message recipe (codes without one give an empty message).
bool HasErrorMessageRecipe(TErrorCode aErrorCode);
// Whether the code's recipe is well formed: true for a code without recipe. Used to check the recipe table.
bool ErrorMessageRecipeIsValid(TErrorCode aErrorCode);

}  // namespace tarvik
