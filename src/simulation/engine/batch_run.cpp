#include "simulation/engine/batch_run.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "project/array/main_array.h"
#include "project/orientation/coll_plane.h"
#include "simulation/output/simul_fich_writer.h"
#include "simvars/var_context.h"
#include "simvars/var_simul_list.h"
#include "util/core/allowed_cores.h"
#include "util/core/global_vars.h"

namespace tarvik {

namespace {

// The owner of a line's variables: a calculation variant with its period, system kind, nominal power and
// concentration, so that the line's derived values (yields, performance ratio) are those of the variant run alone.
class TLineOwner : public TVarOwnerContext {
 public:
  TLineOwner(const TDate& aBeg, const TDate& aEnd, tSystemType aKind, const TMainArray* aArray)
      : fBeg(aBeg), fEnd(aEnd), fKind(aKind), fArray(aArray) {}
  bool IsCalcVariant() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return fBeg; }
  TDate PeriodEnd() const override { return fEnd; }
  tSystemType SystemType() const override { return fKind; }
  double PNomArray() const override { return fArray != nullptr ? fArray->PNomPV(0, 0) : 0.0; }
  bool IsConcentrating() const override { return fArray != nullptr && fArray->IsConcentrating(); }

 private:
  TDate fBeg, fEnd;
  tSystemType fKind;
  const TMainArray* fArray;
};

tUnitIdent ResultUnit(TVarSimulList& aList, TVarIdent aVar) {
  switch (aList.VarType(aVar)) {
    case tUnitVarType::vtIrrad: return uikWh_m2;
    case tUnitVarType::vtEnergy: return uikWh;
    default: return uiNone;
  }
}

// The abort of the batch reaches each run through its progress protocol.
struct TAbortWatch {
  std::atomic<bool>* Flag = nullptr;
  TProgressState Check(double, double, const std::string&, const std::string&) {
    return Flag->load() ? prsAbort : prsContinue;
  }
};

}  // namespace

TBatchRunner::TBatchRunner(std::vector<TVarIdent> aResultVars) : fResultVars(std::move(aResultVars)) {}

TBatchLineResult TBatchRunner::RunLine(TBatchLine& aLine) {
  TBatchLineResult res;
  res.SimIdent = aLine.SimIdent;
  const auto t0 = std::chrono::steady_clock::now();
  TRunObjects o = aLine.Objects;
  TPlanCapteurs plane;
  if (const TPlanCapteurs* model = aLine.PlaneModel != nullptr ? aLine.PlaneModel : o.Plane) {
    plane.CopyInst(*model);
    o.Plane = &plane;
  }
  const TLineOwner owner(o.DateDebS, o.DateFinS, o.SystemKind, o.Array);
  std::unique_ptr<TVarSimulList> list;
  if (o.VarList == nullptr) {
    list = std::make_unique<TVarSimulList>(&owner);
    list->DateBeg = o.DateDebS;
    list->DateEnd = o.DateFinS;
    CreateRunVariables(*list, nullptr, o.SystemKind);
    o.VarList = list.get();
  }
  // A line writes the hourly file its own definition names (each line's own); an aborted line leaves none.
  o.BatchMode = true;
  o.SharedObjects = true;
  // Lines run side by side on one variant's objects: each keeps its results and messages here, none hands them
  // to the variant.
  o.Variant = nullptr;
  TVariantRun run(o);
  TSimulation sim(run);
  TAbortWatch watch{&fAbort};
  sim.SetDoubleProgressHandler(TDoubleProgressEvent(&watch, &TAbortWatch::Check));
  const tErrorRec rec = sim.ExecSimulation(aLine.SimIdent);
  if (rec.ErrCode == efSIM_SimulAborted)
    if (TSimulFichWriter* file = run.OutputFile(); file != nullptr) file->Abort();
  res.Result = rec.ErrCode;
  if (!run.ErrorList().HasNoFatalError()) res.Result = efSIM_InitSimulData;
  for (int i = 1; i <= run.ErrorList().Count(); ++i) {
    if (!res.Messages.empty()) res.Messages += ", ";
    res.Messages += run.ErrorList().GetError(i).EMessage;
  }
  TVarSimulList& L = *o.VarList;
  res.Values.reserve(fResultVars.size());
  for (TVarIdent v : fResultVars)
    res.Values.push_back(L.Contains(v) ? L.ValueN(v, 14, vaYear, ResultUnit(L, v), 1.0) : 0.0);
  res.Milliseconds = static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count());
  return res;
}

std::vector<TBatchLineResult> TBatchRunner::Run(std::vector<TBatchLine>& aLines, int aThreads) {
  std::vector<TBatchLineResult> results(aLines.size());
  fCount = static_cast<int>(aLines.size());
  fDone = 0;
  std::atomic<size_t> next{0};
  auto worker = [&]() {
    for (;;) {
      if (fAbort.load()) return;
      const size_t i = next.fetch_add(1);
      if (i >= aLines.size()) return;
      results[i] = RunLine(aLines[i]);
      const int done = ++fDone;
      if (results[i].Result == efSIM_SimulAborted) fAbort.store(true);
      if (Progress) {
        std::lock_guard lock(fProgressMutex);
        if (Progress(static_cast<double>(done) / std::max(fCount, 1), aLines[i].SimIdent) == prsAbort)
          fAbort.store(true);
      }
    }
  };
  // A grid storage carries its battery's state from hour to hour in the variant's storage and system, which the
  // lines share: lines that use one run one after the other (each starts the battery afresh).
  const bool storage = std::any_of(aLines.begin(), aLines.end(),
                                   [](const TBatchLine& l) { return l.Objects.GridStorage != nullptr; });
  const int n = storage ? 1 : PoolThreads(std::clamp(aThreads, 1, std::max(fCount, 1)));
  // The pool's threads read and write numbers with the caller's settings (decimal and list separators, date
  // order, the maths message switch), as the caller's own thread does.
  TGlobalVars settings;
  settings.CopyInst(ThreadGlobalVars());
  std::vector<std::thread> pool;
  pool.reserve(static_cast<size_t>(n - 1));
  for (int t = 1; t < n; ++t)
    pool.emplace_back([&settings, &worker] {
      ThreadGlobalVars().CopyInst(settings);
      worker();
    });
  worker();
  for (std::thread& t : pool) t.join();
  for (size_t i = 0; i < aLines.size(); ++i)
    if (results[i].SimIdent.empty()) {
      results[i].SimIdent = aLines[i].SimIdent;
      results[i].Result = efSIM_SimulAborted;
    }
  return results;
}

}  // namespace tarvik
