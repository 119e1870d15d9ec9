// The simulation's own stored definitions that a user may exchange as files: the output file definition (".SFI")
// and the graph model of a simulation plot (".SPL"), tagged or in their older untagged forms. The first byte
// chooses the kind (even: output file, odd: plot); the rest is the file. A definition read without a fatal error
// is written back, and a plot read with its values is prepared for a short run and collects one step, as a variant
// does with the plots it reads.
#include <memory>
#include <string>

#include "harness_common.h"
#include "simulation/output/simul_fich.h"
#include "simulation/output/simul_plot.h"
#include "simvars/var_context.h"
#include "simvars/var_simul_list.h"
#include "util/files/dos_str.h"

using namespace tarvik;

namespace {

class TDay : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 1, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 1, 1, 23, 0, 0}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  auto in = TDOSStr::FromBytes(std::string(fuzz::AsText(data + 1, size - 1)));
  auto out = TDOSStr::FromString({}, dosCreate);
  if (data[0] % 2 == 0) {
    TSimulFich f;
    if (f.Read(*in).HasFatalError()) return 0;
    f.Write(*out);
    return 0;
  }
  TSimulPlot p;
  if (p.Read(*in).HasFatalError()) return 0;
  p.Write(*out);
  TDay day;
  TVarSimulList list(&day);
  list.DateBeg = day.PeriodBegin();
  list.DateEnd = day.PeriodEnd();
  list.CreateAndAddVarSimul(viGlobHor, vaHour, vsSimul, smSimul);
  list.InitSimulData(smSimul);
  TSimulPlotContext ctx;
  ctx.SystemKind = stGrid;
  ctx.HasArray = true;
  ctx.PNomPVkW = 5;
  ctx.UNomArray = 400;
  p.InitForSimul(list, ctx, list.DateBeg, list.DateEnd);
  list.DateSim = list.DateBeg;
  list.NoValHSim = 1;
  list.NoValDSim = 1;
  list.SimulAccum(vaHour);
  (void)p.AccumValues(list);
  return 0;
}
