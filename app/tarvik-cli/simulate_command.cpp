#include "simulate_command.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli_format.h"
#include "project_variant.h"
#include "result_pictures.h"
#include "startup.h"
#include "base/environment/env_manager.h"
#include "base/objects/obj_pv_types.h"
#include "project/array/main_array.h"
#include "project/project/project.h"
#include "project/project/project_archive.h"
#include "project/project/variant_files.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/simulate_variant.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "meteo/meteo.h"
#include "plot/qt/plot_picture_file.h"
#include "plot/simulation/loss_diagram_plot.h"
#include "plot/simulation/normalised_plot.h"
#include "plot/simulation/simul_plot_paint.h"
#include "simulation/output/simul_plot.h"
#include "simulation/output/simul_plot_store.h"
#include "simulation/output/simul_fich.h"
#include "simulation/output/simul_fich_writer.h"
#include "simulation/output/yearly_balance.h"
#include "simvars/var_print.h"
#include "simvars/var_simul_list.h"
#include "tarvik/build_info.h"
#include "util/files/file_ops.h"
#include "util/files/file_utils.h"
#include "util/tags/enum_codes.h"
#include "util/text/string_utils.h"

namespace tarvik::cli {

namespace {

constexpr std::string_view kCmd = "simulate";
// What a year's run of a small system takes on the heap (the texts and parameters, the project, its meteo hours,
// the sun's hours, the hourly buffers); a larger run maps the rest as it goes.
constexpr std::size_t kRunMemoryBytes = std::size_t{5632} << 10;

}  // namespace

void PrepareSimulateMemory() { PrepareRunMemory(kRunMemoryBytes); }

namespace {

// A progress bar on standard error, redrawn when the percentage changes.
class TProgressBar {
 public:
  TProgressState Update(double, double aFraction2, const std::string&, const std::string&) {
    const int pc = static_cast<int>(std::lround(100 * aFraction2));
    if (pc == fLast) return prsContinue;
    fLast = pc;
    const int n = pc / 4;
    std::cerr << "\r[" << std::string(static_cast<size_t>(n), '#') << std::string(static_cast<size_t>(25 - n), ' ')
              << "] " << pc << " %" << std::flush;
    return prsContinue;
  }
  ~TProgressBar() {
    if (fLast >= 0) std::cerr << '\n';
  }

 private:
  int fLast = -1;
};

// Names separated by ',' or ';', with or without "vi".
std::optional<std::vector<TVarIdent>> ParseVars(const std::string& aList, std::string& bError) {
  std::vector<TVarIdent> out;
  std::string name;
  auto flush = [&]() {
    const std::string n = TrimSpaces(name);
    name.clear();
    if (n.empty()) return true;
    TVarIdent v = StrToVarIdent(n);
    if (v == viNone) v = VarIdentFromName(n);
    if (v == viNone) {
      bError = "unknown variable '" + n + "'";
      return false;
    }
    out.push_back(v);
    return true;
  };
  for (char c : aList) {
    if (c == ',' || c == ';') {
      if (!flush()) return std::nullopt;
    } else {
      name += c;
    }
  }
  if (!flush()) return std::nullopt;
  if (out.empty()) {
    bError = "--vars names no variable";
    return std::nullopt;
  }
  return out;
}

// The variable's yearly value as printed everywhere: its own sign, in its print unit, with its decimals; empty when
// the run has no such variable.
std::string YearValueStr(TVarSimulList& L, TVarIdent aVar) {
  if (!L.Contains(aVar)) return {};
  const tUnitVarType kind = L.VarType(aVar);
  return FixedStr(L.ValueN(aVar, 14, vaYear, VarPrintUnit(kind), 1.0), VarPrintDecimals(kind));
}

// Every variable a run may hold (group headings left out): the name --vars takes, its print unit and its caption.
void PrintVarList() {
  std::cout << "variable;unit;caption\n";
  for (int i = static_cast<int>(kFirstVarIdent); i <= static_cast<int>(kLastVarIdent); ++i) {
    const auto v = static_cast<TVarIdent>(i);
    if (VarStoreFromDefinition(v) == vsGroup) continue;
    std::string caption = VarLibelle(v);
    for (char& c : caption)
      if (c == ';' || c == '\n' || c == '\r') c = ' ';
    std::cout << VarIdentToStr(v) << ';' << VarPrintUnitName(VarTypeOf(v)) << ';' << caption << '\n';
  }
}

// The loss tree of the whole period: each main energy's level, each loss or gain (indented, details further) as
// the amount lost (a gain negative) and its share of the level before it, then the variable and the element kind.
void PrintLossTree(const TLossTree& aTree) {
  std::cout << "\nstage or loss;value;unit;share %;variable;kind\n";
  for (const TLossListingRow& r : LossTreeListing(aTree))
    std::cout << std::string(2 * static_cast<size_t>(r.Depth), ' ') << r.Label << ';' << r.Value << ';' << r.Unit
              << ';' << r.Share << ';' << r.Variable << ';' << r.Kind << '\n';
}

// Every result picture of the run that applies to its system kind in aDir, each as KIND.png. Returns false after
// the first picture that could not be written.
bool WritePlotPictures(const std::filesystem::path& aDir, TResultPictureContext& ctx) {
  std::error_code ec;
  std::filesystem::create_directories(aDir, ec);
  if (ec) {
    std::cerr << "simulate: cannot create the folder " << aDir.string() << ": " << ec.message() << '\n';
    return false;
  }
  std::string error;
  if (!LoadResultEconomics(ctx, error)) std::cerr << "simulate: " << error << '\n';
  for (const std::string& kind : ResultPictureKinds(ctx)) {
    const std::filesystem::path file = aDir / (kind + ".png");
    if (!WriteResultPicture(ctx, kind, file, error)) {
      std::cerr << "simulate: " << error << '\n';
      return false;
    }
    std::cerr << "simulate: wrote " << file.string() << '\n';
  }
  return true;
}

// Why the pictures could not go to the folder aDir, told before the run (an empty text when they can): the folder,
// or the first of its parents that exists, must be a folder this process may write in.
std::string PlotsFolderProblem(const std::filesystem::path& aDir) {
  std::error_code ec;
  std::filesystem::path at = aDir;
  while (!at.empty() && !std::filesystem::exists(at, ec)) {
    if (!at.has_parent_path() || at.parent_path() == at) break;
    at = at.parent_path();
  }
  if (at.empty() || !std::filesystem::exists(at, ec)) return {};
  if (!std::filesystem::is_directory(at, ec))
    return "--plots names a folder: '" + at.string() + "' is a file" + (at == aDir ? "" : ", not a folder to put it in");
  if (access(at.c_str(), W_OK | X_OK) != 0) return "--plots: the folder '" + at.string() + "' cannot be written in";
  return {};
}

}  // namespace

int RunSimulate(const std::vector<std::string_view>& args) {
  std::string project;
  int variant = -1;
  std::string csv, step = "hour", vars, plots;
  bool losses = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (name == "--losses") {
      losses = true;
      continue;
    }
    if (!name.starts_with("--")) {
      if (!project.empty()) return FailCommand(kCmd, "only one project file is simulated");
      project = std::string(name);
      continue;
    }
    if (i + 1 >= args.size())
      return FailOptionWithoutValue(kCmd, name, {"--variant", "--csv", "--step", "--plots", "--vars"});
    const std::string_view value = args[++i];
    if (name == "--variant") {
      if (!ParseVariantNumber(value, variant)) return FailCommand(kCmd, "--variant takes a variant number from 0");
    } else if (name == "--csv") {
      csv = std::string(value);
    } else if (name == "--step") {
      if (value != "hour" && value != "day" && value != "month")
        return FailCommand(kCmd, "--step takes hour, day or month");
      step = std::string(value);
    } else if (name == "--plots") {
      plots = std::string(value);
    } else if (name == "--vars") {
      vars = std::string(value);
    } else if (name == "--threads") {
      // One variant runs on one thread: the lines of a batch are what threads share out.
      return FailCommand(kCmd, "--threads applies to batch runs: use tarvik-cli batch");
    } else {
      return FailCommand(kCmd, "unknown option " + std::string(name));
    }
  }
  if (vars == "list") {
    if (!project.empty()) return FailCommand(kCmd, "--vars list lists the variables: it takes no project");
    PrintVarList();
    return 0;
  }
  if (project.empty()) return FailCommand(kCmd, "a project file (.PRJ) is needed");
  // A folder of pictures that cannot be made is refused before the run, not after the year is computed. It is made
  // and held before the run too: a second run into the same folder meanwhile is refused (its pictures mixed with
  // this run's), so that the folder holds one run's pictures.
  if (!plots.empty()) {
    const std::filesystem::path dir = std::filesystem::absolute(plots);
    if (const std::string problem = PlotsFolderProblem(dir); !problem.empty()) return FailCommand(kCmd, problem);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec))
      return FailCommand(kCmd, "--plots: cannot make the folder " + dir.string() + (ec ? ": " + ec.message() : ""));
    if (!HoldOutput(kCmd, dir.string(), true)) return 2;
  }
  std::vector<TVarIdent> columns;
  if (!vars.empty()) {
    std::string error;
    const auto parsed = ParseVars(vars, error);
    if (!parsed) return FailCommand(kCmd, error);
    columns = *parsed;
  }
  // What the run reads and writes, kept to the end of the process once the results are out (its freeing is a
  // share of the whole command); members in the order they depend on one another.
  struct TState {
    TLoadedVariant Loaded;
    TVariantRunSource Source;
    std::optional<TSimulFich> Fich;
    TSimulPlotSet PlotSet;
    TVariantRunOutcome Run;
  };
  const auto state = std::make_shared<TState>();
  TLoadedVariant& loaded = state->Loaded;
  if (!LoadProjectVariant(kCmd, project, variant, loaded)) return 2;
  const std::shared_ptr<TProjet>& prj = loaded.Project;
  std::unique_ptr<TVCalcul>& vc = loaded.Variant;
  const std::string& chosen = loaded.VariantFile;
  TVariantRunSource& source = state->Source;
  TVariantRunOptions options;
  // Before the hours: the run's notices told, and the CSV file asked for (one that cannot be written stops the
  // command).
  bool outputRefused = false;
  options.BeforeHours = [&](TVariantRunSource& aSource) {
    for (const std::string& notice : aSource.Notices) std::cerr << "simulate: " << OneLine(notice) << '\n';
    if (vars.empty()) columns = YearlyBalanceVars(aSource.Objects.SystemKind);
    TSimulFich& fich = state->Fich.emplace(vc.get());
    if (csv.empty()) return true;
    const std::filesystem::path out = std::filesystem::absolute(csv);
    fich.NomChemin = out.parent_path().string();
    fich.NomFichWr = out.filename().string();
    fich.TypeValW = step == "day" ? vaDay : step == "month" ? vaMonth : vaHour;
    fich.VarIdentWr.assign(columns.begin(), columns.end());
    fich.SetOutputOn(true);
    fich.SetSilent(true);
    TRunObjects& o = aSource.Objects;
    o.OutputDef = &fich;
    o.OutputHeader.Version = std::string(build_info::kVersion);
    o.OutputHeader.Project = prj.get();
    o.OutputHeader.Site = o.Site;
    o.OutputHeader.Meteo = o.Meteo;
    o.OutputHeader.Variant = vc.get();
    o.OutputHeader.DateDebS = o.DateDebS;
    o.OutputHeader.DateFinS = o.DateFinS;
    std::vector<std::string> inputs = SimulFichInputFiles(o.OutputHeader);
    inputs.push_back(project);
    std::vector<std::string> missing;
    for (const TProjectArchiveFile& f : ProjectArchiveFiles(project, missing)) inputs.push_back(f.Source);
    outputRefused = !OutputFile(kCmd, out.string(), inputs);
    return !outputRefused;
  };
  // The variant's own plots and the predefined plots of its system kind, collected through the run for the
  // pictures.
  TSimulPlotSet& plotSet = state->PlotSet;
  if (!plots.empty()) {
    options.Plots = &plotSet;
    options.PlotsNotRead = [](const tErrorRec& r) {
      std::cerr << "simulate: some of the variant's plots cannot be read: " << OneLine(r.EMessage) << '\n';
    };
  }
  TProgressBar bar;
  if (isatty(STDERR_FILENO) != 0) options.Progress = TDoubleProgressEvent(&bar, &TProgressBar::Update);
  // The run logs its error list (and each of its entries) for the log file; the command tells it below, once.
  options.HoldLogEcho = true;
  TVariantRunOutcome& run = state->Run;
  run = SimulateVariant(*vc, source, options);
  if (run.End == tVariantRunEnd::NotPrepared) {
    std::cerr << "simulate: the variant '" << NomFichSansChemin(chosen) << "' cannot be simulated: "
              << OneLine(run.Prepared.EMessage) << '\n';
    return 2;
  }
  if (outputRefused) return 2;
  const tSystemType kind = source.Objects.SystemKind;
  const TErrorList& errors = *run.Errors;
  if (!errors.HasNoFatalError() || run.HoursSimulated == 0) {
    // One line: the first error that stopped the run, and how many more the list holds.
    std::string why = run.HoursSimulated == 0 ? std::string("no hour was simulated") : std::string();
    int first = 0;
    for (int i = 1; i <= errors.Count() && first == 0; ++i)
      if (errors.GetError(i).HasFatalError()) first = i;
    if (first == 0 && errors.Count() > 0) first = 1;
    if (first > 0) why = OneLine(errors.GetError(first).EMessage);
    if (errors.Count() > 1) why += " (and " + std::to_string(errors.Count() - 1) + " more)";
    std::cerr << "simulate: the variant '" << NomFichSansChemin(chosen) << "' was not simulated: " << why << '\n';
    return 2;
  }
  // The run's list holds what its checks found (a sizing remark, a component's limit), not hours: one is told
  // whole, several by their count and the first.
  if (errors.Count() == 1)
    std::cerr << "simulate: 1 finding of the run: " << OneLine(errors.GetError(1).EMessage) << '\n';
  else if (errors.Count() > 1)
    std::cerr << "simulate: " << errors.Count() << " findings of the run (first: " << OneLine(errors.GetError(1).EMessage)
              << ")\n";
  TVarSimulList& L = *source.Objects.VarList;
  // A variable named that this variant's run does not compute (a tracker's angles on another plane, a grid's energy
  // in a stand-alone system) would be an empty value and a file without its column: the command fails and says
  // which, and the file goes.
  std::string notInRun;
  for (const TVarIdent v : columns)
    if (!vars.empty() && !L.Contains(v)) notInRun += (notInRun.empty() ? "" : ",") + VarIdentToStr(v);
  if (!notInRun.empty()) {
    std::error_code ec;
    if (!csv.empty()) std::filesystem::remove(std::filesystem::absolute(csv), ec);
    return FailCommand(kCmd, "the run of the variant '" + NomFichSansChemin(chosen) + "' does not compute " + notInRun +
                                 " (a run holds the variables of its system and options)");
  }
  std::string names, values;
  for (size_t k = 0; k < columns.size(); ++k) {
    const TVarIdent v = columns[k];
    if (k > 0) {
      names += ';';
      values += ';';
    }
    names += VarIdentToStr(v);
    values += YearValueStr(L, v);
  }
  if (vars.empty() && kind != stBattery && kind != stPumping) {
    // The performance ratio: the run's own variable, printed as --vars PR prints it; without it, the energy
    // delivered over what the nominal power would give at the plane's irradiation.
    names += ";PR";
    if (L.Contains(viPR)) {
      values += ";" + YearValueStr(L, viPR);
    } else {
      const double pNom = source.Objects.Array != nullptr ? source.Objects.Array->PNomPV(0, 0) : 0.0;
      const double inc = L.ValueN(viGlobInc, 14, vaYear, uikWh_m2, 1.0);
      const double eGrid = L.ValueN(DeliveredEnergyVar(kind), 14, vaYear, uikWh, 1.0);
      values += ";" + (pNom > 0 && inc > 0 ? FixedStr(eGrid / (pNom * inc), VarPrintDecimals(tUnitVarType::vtFactor))
                                           : std::string());
    }
  }
  std::cout << names << '\n' << values << '\n';
  TLossTree lossTree;
  if (losses) lossTree.Fill(L, LossTreeFactsOf(*vc));
  if (losses) PrintLossTree(lossTree);
  if (!plots.empty()) {
    const TMeteo* met = source.Objects.Meteo;
    const bool noYear = met != nullptr && (met->isRefYear() || met->isSynthetic());
    TResultPictureContext ctx;
    ctx.List = &L;
    ctx.Variant = vc.get();
    ctx.Objects = &source.Objects;
    ctx.Plots = &plotSet;
    ctx.Kind = kind;
    ctx.MeteoWithoutYear = noYear;
    if (!WritePlotPictures(std::filesystem::absolute(plots), ctx)) return 2;
  }
  KeepUntilExit(state);
  return 0;
}

}  // namespace tarvik::cli
