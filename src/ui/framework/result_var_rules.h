#pragma once
// What the result-variable selector offers, without a window: the variables of a list grouped under their
// headings, and where its template files (".rvt", simvars/result_var_template.h) go by default.
#include <memory>
#include <string>
#include <vector>

#include "simvars/result_var_template.h"
#include "simvars/var_ident.h"
#include "util/core/error_rec.h"

namespace tarvik {
class TVarSimulList;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

struct TResultVarEntry {
  TVarIdent Ident = viNone;
  std::string Label;
};
// A heading with the offered variables under it, in the list's order.
struct TResultVarGroup {
  TResultVarEntry Heading;
  std::vector<TResultVarEntry> Vars;
};

// The list's variables that may be chosen, under their headings (a heading once, in the order its first variable
// comes): never the flags, the duration and the temperature-corrected ratio's helpers; the five diffuse
// components of the transposition only with aShowAll (the preference of all the variables).
std::vector<TResultVarGroup> OfferedResultVars(const TVarSimulList& aList, bool aShowAll);
// The variables a variant offers its result tools: its own list once a run (or the simulation dialog) filled it,
// else those a run of its system kind makes, built into bMade, so that a variant never simulated offers them too.
const TVarSimulList& OfferedRunVariables(const TVCalcul& aVariant, std::unique_ptr<TVarSimulList>& bMade);
// Whether a variable is offered at all (aShowAll as above).
bool ResultVarOffered(TVarIdent aIdent, bool aShowAll);

// The template's default name and its folder (the user data's "Models").
inline constexpr const char* kResultVarTemplateName = "ResultVarTemplate.rvt";
std::string ResultVarTemplateFolder();
// The template file itself: simvars/result_var_template.h.

}  // namespace tarvik::ui
