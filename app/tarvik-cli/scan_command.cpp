#include "scan_command.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

#include "cli_format.h"
#include "project/variant/vcalcul.h"
#include "project_variant.h"
#include "tools/scans/scan_runs.h"
#include "util/files/file_utils.h"

namespace tarvik::cli {

namespace {

constexpr std::string_view kCmd = "scan";

// NAME=FROM:TO:STEP, TO on the STEP grid from FROM: the definition, or an error text.
std::string ParseScanParam(std::string_view aText, tParIdent& bPar, TParSpec& bSpec) {
  const size_t eq = aText.find('=');
  if (eq == std::string_view::npos) return "--param takes NAME=FROM:TO:STEP";
  const std::string name(aText.substr(0, eq));
  bPar = piNone;
  for (tParIdent p : ScannableParIdents())
    if (ParIdentToStr(p) == name) bPar = p;
  if (bPar == piNone) return "--param: '" + name + "' is not one of Tilt, Azimuth, Pitch, GCR, Height, TrackPlaneTilt";
  const std::string_view rest = aText.substr(eq + 1);
  const size_t c1 = rest.find(':'), c2 = c1 == std::string_view::npos ? c1 : rest.find(':', c1 + 1);
  if (c2 == std::string_view::npos) return "--param " + name + " takes FROM:TO:STEP";
  const auto from = ParseRealArg(rest.substr(0, c1));
  const auto to = ParseRealArg(rest.substr(c1 + 1, c2 - c1 - 1));
  const auto step = ParseRealArg(rest.substr(c2 + 1));
  if (!from || !to || !step) return "--param " + name + ": FROM, TO and STEP are numbers";
  if (*step <= 0 || *to < *from) return "--param " + name + ": STEP must be positive and TO not below FROM";
  const double n = (*to - *from) / *step;
  if (std::fabs(n - std::round(n)) > 1e-6 * std::max(1.0, n)) return "--param " + name + ": TO is not on the STEP grid from FROM";
  if (n + 1 > static_cast<double>(TParameterSet::kMaxSteps))
    return "--param " + name + ": more than " + std::to_string(TParameterSet::kMaxSteps) + " values";
  bSpec = TParSpec{*from, *to, static_cast<int32_t>(std::lround(n)) + 1, true};
  return {};
}

}  // namespace

int RunScan(const std::vector<std::string_view>& args) {
  std::string project;
  int variant = -1, threads = 1;
  TParameterSet set;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (!name.starts_with("--")) {
      if (!project.empty()) return FailCommand(kCmd, "only one project file is scanned");
      project = std::string(name);
      continue;
    }
    if (i + 1 >= args.size()) return FailOptionWithoutValue(kCmd, name, {"--variant", "--param", "--threads"});
    const std::string_view value = args[++i];
    if (name == "--variant") {
      if (!ParseVariantNumber(value, variant)) return FailCommand(kCmd, "--variant takes a variant number from 0");
    } else if (name == "--param") {
      tParIdent p = piNone;
      TParSpec spec;
      if (const std::string error = ParseScanParam(value, p, spec); !error.empty()) return FailCommand(kCmd, error);
      if (set.FindDefinition(p) != nullptr) return FailCommand(kCmd, "--param " + ParIdentToStr(p) + " is given twice");
      set.Definition(p) = spec;
    } else if (name == "--threads") {
      const auto n = ParseIntArg<int>(value);
      if (!n || *n < 1 || *n > 256) return FailCommand(kCmd, "--threads takes a number of threads from 1 to 256");
      threads = *n;
    } else {
      return FailCommand(kCmd, "unknown option " + std::string(name));
    }
  }
  if (project.empty()) return FailCommand(kCmd, "a project file (.PRJ) is needed");
  if (set.Definitions().empty()) return FailCommand(kCmd, "at least one --param NAME=FROM:TO:STEP is needed");
  std::vector<TOptiScanStep> steps;
  if (const tErrorRec r = set.GetParameterList(steps); r.HasErrorOrWarning()) return FailCommand(kCmd, r.EMessage);
  TLoadedVariant loaded;
  if (!LoadProjectVariant(kCmd, project, variant, loaded)) return 2;
  if (const tErrorRec r = CheckScanParameters(*loaded.Variant, set); r.HasErrorOrWarning())
    return FailCommand(kCmd, "the variant '" + NomFichSansChemin(loaded.VariantFile) + "': " + r.EMessage);
  const std::vector<TVarSpec> vars{{viE_Grid, uikWh}, {viPR, uiNone}};
  TScanRunOptions options;
  options.Threads = threads;
  if (isatty(STDERR_FILENO) != 0)
    options.StepDone = [](size_t aDone, size_t aCount) { std::cerr << "scan: " << aDone << "/" << aCount << " steps\n"; };
  const TScanRunResult r = RunScanSteps(*loaded.Variant, steps, vars, options);
  if (r.Result.HasFatalError() || r.Result.ErrCode == efGEN_Error)
    return FailCommand(kCmd, "the variant '" + NomFichSansChemin(loaded.VariantFile) +
                                 "' was not simulated at every step: " + OneLine(r.Result.EMessage));
  std::vector<tParIdent> columns;
  std::string header;
  for (const auto& [id, spec] : set.Definitions()) {
    columns.push_back(id);
    header += ParIdentToStr(id) + ";";
  }
  std::cout << header << "E_Grid;PR\n";
  for (const TOptiScanStep& s : steps)
    std::cout << s.GetParameterValues(columns) << FixedStr(s.Result(viE_Grid), 2) << ';' << FixedStr(s.Result(viPR), 3)
              << '\n';
  return 0;
}

}  // namespace tarvik::cli
