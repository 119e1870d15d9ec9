// The tools on the demo project (fixed plane, grid-connected, over its typical year): an ageing study of 25 years
// on 1, 2, 4 and 8 threads (how the runs scale), against one yearly run alone (25 x that is what the study may cost
// on one core), a 64-step scan of tilt and azimuth on as many threads, the batch command's 64 lines on 1 and 8
// threads, and a year of each demo variant as the programs simulate it (the run's preparation included). The wire
// table's searches, for the circuit's sizes. The pre-sizing searches.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "components/component_registry.h"
#include "meteo/meteo.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "base/objects/commercial.h"
#include "base/objects/obj_pv_types.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/circuit/circuit_builder.h"
#include "project/circuit/wire.h"
#include "project/needs/user_needs.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/project/project_classes.h"
#include "project/batch/batch_simul.h"
#include "project/variant/vcalcul.h"
#include "project/vendor/array_parts.h"
#include "simulation/engine/pumping/system_model_adapters.h"
#include "simulation/engine/batch_exec.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "tools/ageing/aging_runs.h"
#include "tools/presizing/dimens_isole.h"
#include "tools/registry/stored_classes.h"
#include "tools/presizing/dimens_pump.h"
#include "tools/presizing/standalone_studies.h"
#include "util/core/runtime_env.h"
#include "tools/runs/tool_run.h"
#include "tools/scans/scan_runs.h"
#include "util/files/dos_str.h"

namespace {

using namespace tarvik;

struct TToolsDemo {
  std::unique_ptr<TVCalcul> Variant;
  bool Ok = false;
  TToolsDemo() {
    RegisterGeoSiteClass();
    RegisterHorizonClass();
    RegisterMeteoClass();
    RegisterComponentClasses();
    RegisterSystemModelAdapters();
    RegisterUserNeedsClass();
    (void)RegisterCollPlaneClass();
    RegisterProjectClasses();
    RegisterArrayParts();
    const std::filesystem::path dir = std::filesystem::path(TARVIK_BENCH_DATA_DIR) / "DataRO/Demo/Projects";
    auto prj = std::make_shared<TProjet>(false);
    prj->LoadMeteoOnRead = false;
    TDOSStr in((dir / "Greensboro_Demo.PRJ").string(), dosRead);
    if (prj->Read(in).HasFatalError()) return;
    prj->CheminS = dir.string() + "/";
    prj->NomF = "Greensboro_Demo.PRJ";
    Ok = TVCalcul::LoadVariant("VC0", prj, Variant).HasNoFatalError();
  }
};

TToolsDemo& ToolsDemo() {
  static TToolsDemo d;
  return d;
}

// The wall time of one iteration of a parallel benchmark on one thread, kept per benchmark so that the runs on
// more threads of the same program report their speed-up against it (a shared machine is measured in ratios).
double& OneThreadSeconds(const std::string& aName) {
  static std::map<std::string, double> seconds;
  return seconds[aName];
}

// The processor time of the whole process (every thread), in seconds.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The time the process's threads spent ready to run but waiting for a core (the machine's other work), in seconds:
// the sum of the run-queue waits the kernel keeps per thread (0 where it keeps none).
double ProcessWaitForCoreSeconds() {
  double total = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream f(e.path() / "schedstat");
    unsigned long long run = 0, wait = 0;
    if (f >> run >> wait) total += 1e-9 * static_cast<double>(wait);
  }
  return total;
}

// Times each iteration; with aThreads 1 keeps the time, on more threads reports speedup (one thread's time over
// this one) and the machine's load when the benchmark ran (the load average of the last minute). busy: the share
// of the threads' wall time they ran on a core; no_core: the share they were ready but had no core (the machine's
// other work); what is left of 1 they waited on each other (locks, the last runs' tail).
class TParallelTimer {
 public:
  TParallelTimer(benchmark::State& bState, std::string aName, int aThreads)
      : fState(bState), fName(std::move(aName)), fThreads(aThreads) {}
  void Start() {
    fT0 = std::chrono::steady_clock::now();
    fCpu0 = ProcessCpuSeconds();
    fWait0 = ProcessWaitForCoreSeconds();
  }
  void Stop() {
    fSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - fT0).count();
    fCpu += ProcessCpuSeconds() - fCpu0;
    fWait += ProcessWaitForCoreSeconds() - fWait0;
    ++fIterations;
  }
  ~TParallelTimer() {
    if (fIterations == 0) return;
    const double perIteration = fSeconds / fIterations;
    double& one = OneThreadSeconds(fName);
    if (fThreads == 1) one = perIteration;
    fState.counters["threads"] = fThreads;
    if (one > 0) fState.counters["speedup"] = one / perIteration;
    fState.counters["busy"] = fSeconds > 0 ? fCpu / (fSeconds * fThreads) : 0.0;
    fState.counters["no_core"] = fSeconds > 0 ? fWait / (fSeconds * fThreads) : 0.0;
    double load[1] = {0};
    if (getloadavg(load, 1) == 1) fState.counters["load1"] = load[0];
  }

 private:
  benchmark::State& fState;
  std::string fName;
  int fThreads;
  int fIterations = 0;
  double fSeconds = 0, fCpu = 0, fCpu0 = 0, fWait = 0, fWait0 = 0;
  std::chrono::steady_clock::time_point fT0;
};

// Arguments: the years of operation, the threads. speedup: against the same study on one thread in this run.
void BM_AgeingStudy(benchmark::State& state) {
  TToolsDemo& d = ToolsDemo();
  if (!d.Ok) {
    state.SkipWithError("demo project not found");
    return;
  }
  TAgingTool tool;
  tool.BuildSingleSeries("", static_cast<int32_t>(state.range(0)), 1);
  TAgingRunOptions o;
  o.Threads = static_cast<int>(state.range(1));
  TParallelTimer timer(state, "ageing" + std::to_string(state.range(0)), o.Threads);
  for (auto _ : state) {
    timer.Start();
    const TAgingStudyResult r = RunAgingStudy(*d.Variant, tool, o);
    timer.Stop();
    if (r.Result.HasErrorOrWarning()) state.SkipWithError(r.Result.EMessage.c_str());
  }
  state.counters["E_Grid_year1_kWh"] = tool.fSimulSpecList.empty() ? 0.0 : tool.fSimulSpecList[0].E_Grid;
}
BENCHMARK(BM_AgeingStudy)->Args({1, 1})->Args({25, 1})->Args({25, 2})->Args({25, 4})->Args({25, 8})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// An ageing study of the demo's trackers (.VC3) over 10 years on one thread: every year's run has the variant's
// geometry, so the diffuse factors of its seven tracker positions are integrated by the first year only.
void BM_AgeingStudyTrackers(benchmark::State& state) {
  TToolsDemo& d = ToolsDemo();
  std::unique_ptr<TVCalcul> variant;
  if (!d.Ok || !TVCalcul::LoadVariant("VC3", d.Variant->Projet, variant).HasNoFatalError()) {
    state.SkipWithError("demo variant not found");
    return;
  }
  TAgingTool tool;
  tool.BuildSingleSeries("", 10, 1);
  TAgingRunOptions o;
  o.Threads = 1;
  for (auto _ : state) {
    const TAgingStudyResult r = RunAgingStudy(*variant, tool, o);
    if (r.Result.HasErrorOrWarning()) state.SkipWithError(r.Result.EMessage.c_str());
  }
  state.counters["E_Grid_year1_kWh"] = tool.fSimulSpecList.empty() ? 0.0 : tool.fSimulSpecList[0].E_Grid;
}
BENCHMARK(BM_AgeingStudyTrackers)->Unit(benchmark::kMillisecond);

// Arguments: the threads; 8 tilts x 8 azimuths. speedup: against the scan on one thread in this run.
void BM_Scan64(benchmark::State& state) {
  TToolsDemo& d = ToolsDemo();
  if (!d.Ok) {
    state.SkipWithError("demo project not found");
    return;
  }
  TParameterSet set;
  set.Definition(piTilt) = TParSpec{5, 75, 8, true};
  set.Definition(piAzimuth) = TParSpec{-70, 70, 8, true};
  TScanRunOptions o;
  o.Threads = static_cast<int>(state.range(0));
  TParallelTimer timer(state, "scan", o.Threads);
  for (auto _ : state) {
    std::vector<TOptiScanStep> steps;
    (void)set.GetParameterList(steps);
    timer.Start();
    const TScanRunResult r = RunScanSteps(*d.Variant, steps, {{viE_Grid, uikWh}}, o);
    timer.Stop();
    if (r.Result.HasErrorOrWarning()) state.SkipWithError(r.Result.EMessage.c_str());
  }
}
BENCHMARK(BM_Scan64)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The batch command's run of the demo variant: 64 lines of tilts from 0 to 63 degrees in a parameter file, each
// line a copy of the project and variant with its tilt, checked, prepared and simulated over the year, the results
// file written. Arg: the threads. speedup: against the batch on one thread in this run.
void BM_Batch64(benchmark::State& state) {
  TToolsDemo& d = ToolsDemo();
  if (!d.Ok) {
    state.SkipWithError("demo project not found");
    return;
  }
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarvik_bench_batch";
  std::filesystem::create_directories(dir);
  const std::filesystem::path params = dir / "Demo_BatchParams_64.CSV";
  {
    std::ofstream f(params, std::ios::binary);
    f << "Tilts of the demo variant\r\n\r\nIdent;Plane;Simul\r\n;tilt;Comment\r\n;[deg];\r\n\r\n";
    for (int i = 0; i < 64; ++i) f << "SIM_" << i + 1 << ";" << i << ".0;tilt " << i << "\r\n";
  }
  TBatchSimul settings;
  settings.ParamsFileName = params.filename().string();
  settings.SetUsedParams({piFixedTilt, piComment});
  settings.SetResultVars({viE_Grid, viGlobInc});
  settings.SetEnergyUnits(uikWh);
  settings.BatchActivated = true;
  TBatchExecOptions o;
  o.ParamsFile = params.string();
  o.ResultsPath = (dir / "Demo_BatchResults_64.CSV").string();
  o.Threads = static_cast<int>(state.range(0));
  TParallelTimer timer(state, "batch", o.Threads);
  int lines = 0;
  for (auto _ : state) {
    timer.Start();
    TBatchExecution exec(*d.Variant, settings);
    const TBatchExecResult r = exec.ExecBatch(o);
    timer.Stop();
    lines = r.LinesRun;
    if (!r.Result.IsEmpty() || r.LinesRun != 64) state.SkipWithError("the batch did not run its 64 lines");
  }
  state.counters["lines"] = lines;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Batch64)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// A year of a demo variant as a program simulates it: a copy of the variant read from its file, its run prepared
// (components, meteo, checks, irradiance histograms, variables), then the year. Arg: 0 the fixed plane (.VC0), 2
// the bifacial sheds (.VC2), 3 the trackers (.VC3).
void BM_DemoVariantYear(benchmark::State& state) {
  TToolsDemo& d = ToolsDemo();
  std::unique_ptr<TVCalcul> variant;
  const std::string name = "VC" + std::to_string(state.range(0));
  if (!d.Ok || !TVCalcul::LoadVariant(name, d.Variant->Projet, variant).HasNoFatalError()) {
    state.SkipWithError("demo variant not found");
    return;
  }
  double eGrid = 0;
  for (auto _ : state) {
    TToolCopy c = ToolCopyOf(*variant);
    TVariantRunSource source;
    if (!PrepareVariantRun(*c.Variant, source).HasNoFatalError() || source.Objects.VarList == nullptr) {
      state.SkipWithError("the variant cannot be prepared");
      return;
    }
    TVariantRun run(source.Objects);
    TSimulation sim(run);
    benchmark::DoNotOptimize(sim.ExecSimulation());
    eGrid = source.Objects.VarList->ValueN(viE_Grid, 14, vaYear, uikWh, 1.0);
  }
  state.counters["E_Grid_kWh"] = eGrid;
}
BENCHMARK(BM_DemoVariantYear)->Arg(0)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The command line program run as a process in aFolder, its output into aOutput (standard error dropped); its
// exit status, -1 when it could not be started.
int RunCliProcess(const std::vector<std::string>& aArgs, const std::filesystem::path& aFolder,
                  const std::string& aOutput) {
  const std::string cli = TARVIK_BENCH_CLI;
  std::vector<char*> argv{const_cast<char*>(cli.c_str())};
  for (const std::string& a : aArgs) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t out;
  posix_spawn_file_actions_init(&out);
  posix_spawn_file_actions_addopen(&out, 1, aOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&out, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&out, aFolder.c_str());
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, cli.c_str(), &out, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&out);
  return status;
}

// The command line program as a user starts it, in a workspace of the benchmark's own (its first start, which
// builds the workspace, before the timing): Arg 0 the bare start (--version: loading the program and its
// libraries), 1 the demo project simulated by the simulate command (reading, checks, preparation, the year and
// its balance printed).
void BM_CliProcess(benchmark::State& state) {
  const std::filesystem::path work = std::filesystem::temp_directory_path() / "tarvik_bench_cli";
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  const std::string home = (work / "home").string(), said = (work / "out.txt").string();
  ::setenv("TARVIK_HOME", home.c_str(), 1);
  const std::vector<std::string> args =
      state.range(0) == 0 ? std::vector<std::string>{"--version"}
                          : std::vector<std::string>{"simulate", std::string(TARVIK_BENCH_DATA_DIR) +
                                                                     "/DataRO/Demo/Projects/Greensboro_Demo.PRJ"};
  if (RunCliProcess(args, work, said) != 0) {
    state.SkipWithError("the command line program did not run");
    ::unsetenv("TARVIK_HOME");
    return;
  }
  for (auto _ : state)
    if (RunCliProcess(args, work, said) != 0) state.SkipWithError("the command line program failed");
  ::unsetenv("TARVIK_HOME");
  std::filesystem::remove_all(work);
}
BENCHMARK(BM_CliProcess)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The demo's sheds variant with its module layout (the .VC1 of the sheds project the demo command writes: four
// tables from the four rows, eight strings of 15 modules, the electrical shading of each string), a year as the
// programs simulate it, its preparation included. The demo command writes its projects into a workspace of the
// benchmark's own before the timing.
void BM_DemoLayoutYear(benchmark::State& state) {
  RegisterStoredClasses();
  const std::filesystem::path work = std::filesystem::temp_directory_path() / "tarvik_bench_layout";
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  const std::string data = TARVIK_BENCH_DATA_DIR, home = (work / "home").string(), said = (work / "demo.txt").string();
  ::setenv("TARVIK_HOME", home.c_str(), 1);
  const int status = RunCliProcess({"demo", "--data", data}, work, said);
  // "The demo variant on four rows of sheds with their near shadings (PROJECT, .VC1):"
  std::string project;
  std::ifstream in(said);
  const std::string mark = "The demo variant on four rows of sheds with their near shadings (";
  for (std::string l; std::getline(in, l);)
    if (l.starts_with(mark) && l.size() > mark.size() + 8) project = l.substr(mark.size(), l.size() - mark.size() - 8);
  auto prj = std::make_shared<TProjet>(false);
  std::unique_ptr<TVCalcul> variant;
  if (status != 0 || project.empty()) {
    state.SkipWithError("the demo command did not write its sheds project");
    return;
  }
  prj->LoadMeteoOnRead = false;
  TDOSStr file(project, dosRead);
  const bool read = prj->Read(file).HasNoFatalError();
  prj->CheminS = std::filesystem::path(project).parent_path().string() + "/";
  prj->NomF = std::filesystem::path(project).filename().string();
  if (!read || !TVCalcul::LoadVariant("VC1", prj, variant).HasNoFatalError()) {
    state.SkipWithError("the demo's sheds variant cannot be read");
    return;
  }
  // The run finds the demo's components and meteo in its workspace, as the programs do once started on it.
  const std::string root = ObjPVTypeDataRoot();
  SetObjPVTypeDataRoot(home + "/Tarvik7.0_Data");
  double eGrid = 0, shdElec = 0;
  for (auto _ : state) {
    TToolCopy c = ToolCopyOf(*variant);
    TVariantRunSource source;
    if (const tErrorRec r = PrepareVariantRun(*c.Variant, source);
        !r.HasNoFatalError() || source.Objects.VarList == nullptr) {
      state.SkipWithError(("the variant cannot be prepared: " + r.EMessage + " " + r.EFileName).c_str());
      break;
    }
    TVariantRun run(source.Objects);
    TSimulation sim(run);
    benchmark::DoNotOptimize(sim.ExecSimulation());
    TVarSimulList& L = *source.Objects.VarList;
    eGrid = L.ValueN(viE_Grid, 14, vaYear, uikWh, 1.0);
    shdElec = L.Contains(viShdElec) ? L.ValueN(viShdElec, 14, vaYear, uikWh, 1.0) : 0.0;
  }
  state.counters["E_Grid_kWh"] = eGrid;
  state.counters["ShdElec_kWh"] = shdElec;
  SetObjPVTypeDataRoot(root);
  ::unsetenv("TARVIK_HOME");
}
BENCHMARK(BM_DemoLayoutYear)->Unit(benchmark::kMillisecond);

// One copy of the project and variant with the meteo hours, as every run of a tool takes (under a lock).
void BM_ToolCopy(benchmark::State& state) {
  TToolsDemo& d = ToolsDemo();
  if (!d.Ok) {
    state.SkipWithError("demo project not found");
    return;
  }
  TToolCopy work = ToolCopyOf(*d.Variant);
  PrepareToolWork(work);
  for (auto _ : state) {
    TToolCopy c = ToolCopyOf(*work.Variant);
    benchmark::DoNotOptimize(c.Variant.get());
  }
}
BENCHMARK(BM_ToolCopy)->Unit(benchmark::kMillisecond);

void BM_WireSectionSearch(benchmark::State& state) {
  double current = 0;
  for (auto _ : state) {
    current = current > 5000 ? 0 : current + 7.3;
    benchmark::DoNotOptimize(TWire::NoSectionMin(current, wmCopper));
  }
}
BENCHMARK(BM_WireSectionSearch);

// A circuit of 5,000 strings: 100 sub-arrays of 50 strings on 7 inverters each (split 1 x 8 + 6 x 7), built anew
// (the first update), then updated after one sub-array's strings changed (the refresh splits its inverters again,
// both checks); Arg 1: the user's tree with one node per string (5,000 string nodes) refreshed as it stands.
struct TBenchCircuit {
  TMainArray Array;
  explicit TBenchCircuit(bool aExpanded) {
    RegisterSystemCircuitClass();
    Array.SystemCircuit = std::make_unique<TSystemCircuit>(std::make_unique<TInjectionPointNode>());
    for (int k = 0; k < 100; ++k) {
      auto sa = std::make_unique<TSubArray>(&Array);
      sa->Comment = "Field " + std::to_string(k + 1);
      sa->PVModule = std::make_unique<TPVModule>();
      sa->PVModule->Commercial->Model = k % 2 ? "M400" : "M450";
      sa->Inverter = std::make_unique<TGridInverter>();
      sa->Inverter->Commercial->Model = "Inv100";
      sa->NModSerie = 20;
      sa->NStringCh = 50;
      sa->NInverter = 7;
      Array.AddSubArray(std::move(sa));
    }
    TCircuitBuilder b(&Array);
    TErrorList e;
    b.UpdateCircuit(e);
    if (!aExpanded) return;
    // Every string node split into single strings, as a user may lay them out.
    for (TCircuitNode* s : b.GetNodes(TCircuitNodeKind::ckString, -1)) {
      TCircuitNode* p = b.GetParentNode(s);
      const int32_t n = s->NElements;
      s->NElements = 1;
      for (int32_t i = 1; i < n; ++i) p->AddChild(s->Clone());
    }
  }
};

void BM_CircuitBuild5000Strings(benchmark::State& state) {
  TBenchCircuit c(false);
  for (auto _ : state) {
    static_cast<TSystemCircuit*>(c.Array.SystemCircuit.get())->InitBaseNode();
    TCircuitBuilder b(&c.Array);
    TErrorList e;
    b.UpdateCircuit(e);
    benchmark::DoNotOptimize(e.Count());
  }
}
BENCHMARK(BM_CircuitBuild5000Strings)->Unit(benchmark::kMillisecond);

void BM_CircuitUpdate5000Strings(benchmark::State& state) {
  const bool expanded = state.range(0) != 0;
  TBenchCircuit c(expanded);
  int flip = 0;
  for (auto _ : state) {
    // The user's tree is refreshed as it stands (a change of counts would rebuild it compact).
    if (!expanded) c.Array.SubArray(1)->NStringCh = 50 + (flip ^= 1);
    TCircuitBuilder b(&c.Array);
    TErrorList e;
    b.UpdateCircuit(e);
    benchmark::DoNotOptimize(e.Count());
  }
}
BENCHMARK(BM_CircuitUpdate5000Strings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- Pre-sizing: one simulated year of the stand-alone model (396 days), the search of its PV power over one
// random year, and the pumping model's search, at the demo site with a flat load of 1 kWh a day.
struct TPresizeBench {
  TDimensIsole Isole;
  TDimensPump Pump;
  TPresizeBench() {
    RuntimeEnv().DataROPath = std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/";
    for (TGeoSite* s : {&Isole.Site, &Pump.Site})
      (void)ReadGeoSiteFile(std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/Demo/Sites/Greensboro_USA.SIT", *s);
    THouseHoldUses& u = *Isole.HouseHoldUses();
    u.UsesModul = umYearly;
    u.HouseAppls[1]->SetValeurJour(3.6);
    Isole.Meteo.OrientParams().Tilt = Pump.Meteo.OrientParams().Tilt = 40 * 3.14159265358979323846 / 180;
    Isole.RandomSeed = Pump.RandomSeed = 1;
    (void)Isole.CalculPNomPVGlob(15, 0.1);
    Pump.WaterUse->FlowAn = 10;
    Pump.WaterUse->HeadAn = 2;
    Pump.TankVolume = Pump.TankVolumeAuto();
    Pump.CalculMeteo();
    Pump.CalculEIncJour();
  }
};

TPresizeBench& PresizeBench() {
  static TPresizeBench b;
  return b;
}

void BM_PresizeStandaloneYear(benchmark::State& state) {
  TDimensIsole& m = PresizeBench().Isole;
  for (auto _ : state) benchmark::DoNotOptimize(m.CalculPLOL_PC(400));
}
BENCHMARK(BM_PresizeStandaloneYear)->Unit(benchmark::kMicrosecond);

void BM_PresizeStandaloneSearch(benchmark::State& state) {
  TDimensIsole& m = PresizeBench().Isole;
  for (auto _ : state) benchmark::DoNotOptimize(m.CalculPNomPVReq(0.1));
}
BENCHMARK(BM_PresizeStandaloneSearch)->Unit(benchmark::kMillisecond);

void BM_PresizePumpingSearch(benchmark::State& state) {
  TDimensPump& m = PresizeBench().Pump;
  std::string message;
  for (auto _ : state) benchmark::DoNotOptimize(m.CalculPNomPVReq(0.1, message));
}
BENCHMARK(BM_PresizePumpingSearch)->Unit(benchmark::kMillisecond);

// The detailed stand-alone sizing window's work, as it calls the model: the 30 random years it searches the power
// over at opening and after each change of the loss of load, capacity or voltage (0), and the loss-of-load curves
// of its plot button (1: three searches, then 3 x 40 simulated years on copies of the model, on oneTBB's workers,
// with the progress report the window's worker passes).
void BM_PresizeStandaloneWindow(benchmark::State& state) {
  const TDimensIsole& base = PresizeBench().Isole;
  const bool curves = state.range(0) != 0;
  auto m = std::make_unique<TDimensIsole>();
  m->CopyInst(base);
  int reports = 0;
  for (auto _ : state) {
    if (curves) {
      TPlolCurves c;
      benchmark::DoNotOptimize(ComputePlolCurves(*m, c, [&reports](double) { return ++reports > 0; }));
      benchmark::DoNotOptimize(c.Lol[0].data());
    } else {
      // Each time from no year, as after a change of the conditions.
      m->NPNomPV_Accum = 0;
      m->CalculPNomPVYears(30);
      benchmark::DoNotOptimize(m->PNomPV_Aver);
    }
  }
}
BENCHMARK(BM_PresizeStandaloneWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
