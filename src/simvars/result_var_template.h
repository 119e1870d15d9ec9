#pragma once
// A choice of result variables kept in a template file (".rvt"): the variables' names (without their "vi") in one
// ";"-separated tag "ResultVars", as the dialogs that choose result variables save and load them.
#include <string>
#include <vector>

#include "simvars/var_ident.h"
#include "util/core/error_rec.h"

namespace tarvik {

class TDOSStr;

// Writes the variables' names to aPath (replaced whole on success).
tErrorRec WriteResultVarTemplate(const std::string& aPath, const TVarIdentSet& aVars);
// Reads the names a template holds; an error (the file named) when it cannot be read, or when it is no template.
tErrorRec ReadResultVarTemplate(const std::string& aPath, std::vector<std::string>& bNames);
// The same from a file opened for reading (aPath names it in the error).
tErrorRec ReadResultVarTemplate(TDOSStr& bFile, const std::string& aPath, std::vector<std::string>& bNames);

}  // namespace tarvik
