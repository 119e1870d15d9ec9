// The batch parameter file: read as a table (separator by vote, instruction lines removed or not), its title,
// parameter, result and run lines found, checked, completed with the columns a batch adds, every run cell read as
// its parameter's value, then written back. The first byte: bit 0 removes the instruction lines, bit 1 requires
// the plane tilt and comment columns (else every parameter is looked for).
#include "harness_common.h"
#include "project/batch/batch_simul.h"
#include "project/batch/batch_table.h"
#include "util/files/dos_str.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  const std::string bytes(fuzz::AsText(data + 1, size - 1));
  TBatchParametersTable table;
  table.ReadText(bytes, (flags & 1) != 0);
  const std::vector<tParIdent> used = {piFixedTilt, piComment};
  (void)table.BuildIndexes((flags & 2) != 0 ? &used : nullptr);
  (void)table.ValidateInputParameters();
  const std::vector<tParIdent> users = table.UserParams();
  table.AddParamsShow(TBatchSimul::DetermineParamsShow(users));
  table.AddErrorColumn();
  table.AddResultVariables({viE_Grid, viGlobInc}, {"kWh", "kWh/m²"});
  for (int line : table.SIMLines()) {
    (void)table.GetSIMIdent(line);
    for (tParIdent p : users) {
      TParSimul* par = table.ParSimul(p);
      if (par == nullptr) continue;
      (void)par->SetValueFromString(table.GetUserPar(p, line));
      table.SetUserPar(p, line, par->ValueGlobStr());
    }
    table.SetResultVar(viE_Grid, line, "1");
    table.SetErrorMess(line, "Error: a;b");
  }
  auto out = TDOSStr::FromString({}, dosCreate);
  (void)table.Write(*out, ';');
  return 0;
}
