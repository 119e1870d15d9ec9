#include "ui/framework/result_var_rules.h"

#include <algorithm>
#include <filesystem>

#include "base/environment/init_var.h"
#include "simvars/var_simul.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/variant_run.h"
#include "simvars/var_simul_list.h"

namespace tarvik::ui {

namespace {

// The heading a variable stands under: the last group variable at or before it in the definitions' order.
TVarIdent HeadingOf(TVarIdent aIdent) {
  TVarIdent heading = viNone;
  for (int i = kFirstVarIdent; i <= kLastVarIdent; ++i) {
    const auto v = static_cast<TVarIdent>(i);
    if (VarStoreFromDefinition(v) == vsGroup) heading = v;
    if (v == aIdent) break;
  }
  return heading;
}

// A heading's label, without the stars and blanks its definition opens with.
std::string HeadingLabel(TVarIdent aHeading) {
  std::string s = VarLibelle(aHeading);
  s.erase(0, s.find_first_not_of('*') == std::string::npos ? s.size() : s.find_first_not_of('*'));
  s.erase(0, s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '));
  return s;
}

}  // namespace

bool ResultVarOffered(TVarIdent aIdent, bool aShowAll) {
  switch (aIdent) {
    case viNone:
    case viFlags:
    case viTMeas:
    case viPRTAux:
    case viPRTemp:
    case viLast:
      return false;
    case viDifIHor:
    case viCircHor:
    case viHBndVrt:
    case viAlbVrt:
    case viCircNor:
      return aShowAll;
    default:
      return true;
  }
}

const TVarSimulList& OfferedRunVariables(const TVCalcul& aVariant, std::unique_ptr<TVarSimulList>& bMade) {
  const TVarSimulList* own = aVariant.VarList.get();
  if (own != nullptr && own->Count() > 0 && !own->HoldsOnlyLookupVariables()) return *own;
  bMade = std::make_unique<TVarSimulList>();
  CreateRunVariables(*bMade, nullptr, aVariant.GetSystemType());
  return *bMade;
}

std::vector<TResultVarGroup> OfferedResultVars(const TVarSimulList& aList, bool aShowAll) {
  std::vector<TResultVarGroup> groups;
  for (TVarSimul* v : aList) {
    if (v == nullptr || !ResultVarOffered(v->VarIdent, aShowAll)) continue;
    const TVarIdent heading = HeadingOf(v->VarIdent);
    auto g = std::find_if(groups.begin(), groups.end(), [&](const auto& e) { return e.Heading.Ident == heading; });
    if (g == groups.end()) {
      groups.push_back({{heading, HeadingLabel(heading)}, {}});
      g = groups.end() - 1;
    }
    g->Vars.push_back({v->VarIdent, VarLibelle(v->VarIdent)});
  }
  return groups;
}

std::string ResultVarTemplateFolder() {
  const std::string data = InitVar ? InitVar->DataPath : std::string();
  return (std::filesystem::path(data) / "Models").string();
}

}  // namespace tarvik::ui
