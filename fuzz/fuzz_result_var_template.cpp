// A template of result variables (".rvt"), as the dialogs that choose result variables load it: read, and the
// variables it names written to a template and read back, which must give them again in their order.
#include <cstdlib>
#include <string>
#include <vector>

#include "harness_common.h"
#include "simvars/result_var_template.h"
#include "simvars/var_ident.h"
#include "util/files/dos_str.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto in = TDOSStr::FromBytes(std::string(fuzz::AsText(data, size)));
  std::vector<std::string> names;
  if (ReadResultVarTemplate(*in, "input.rvt", names).HasErrorOrWarning()) return 0;
  TVarIdentSet vars;
  for (const std::string& n : names)
    if (const TVarIdent v = StrToVarIdent(n); v != viNone) vars.push_back(v);
  const std::string path = fuzz::WriteScratchFile("again.rvt", {});
  if (WriteResultVarTemplate(path, vars).HasErrorOrWarning()) return 0;
  std::vector<std::string> again;
  (void)ReadResultVarTemplate(path, again);
  std::vector<std::string> expected;
  for (TVarIdent v : vars) expected.push_back(VarIdentToStr(v));
  if (!vars.empty() && again != expected) std::abort();
  return 0;
}
