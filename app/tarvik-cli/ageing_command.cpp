#include "ageing_command.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>

#include "cli_format.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "project_variant.h"
#include "report_command.h"
#include "tools/ageing/aging_runs.h"
#include "util/files/file_utils.h"

namespace tarvik::cli {

namespace {
constexpr std::string_view kCmd = "ageing";
}  // namespace

int RunAgeing(const std::vector<std::string_view>& args) {
  std::string project, reportFile;
  int variant = -1, years = 25, gap = 1, threads = 1;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (!name.starts_with("--")) {
      if (!project.empty()) return FailCommand(kCmd, "only one project file is run");
      project = std::string(name);
      continue;
    }
    if (i + 1 >= args.size()) return FailOptionWithoutValue(kCmd, name, {"--variant", "--years", "--gap", "--threads", "--report"});
    const std::string_view value = args[++i];
    if (name == "--variant") {
      if (!ParseVariantNumber(value, variant)) return FailCommand(kCmd, "--variant takes a variant number from 0");
    } else if (name == "--years") {
      const auto n = ParseIntArg<int>(value);
      if (!n || *n < 1 || *n > 100) return FailCommand(kCmd, "--years takes a number of years of operation from 1 to 100");
      years = *n;
    } else if (name == "--gap") {
      const auto n = ParseIntArg<int>(value);
      if (!n || *n < 1 || *n > 100) return FailCommand(kCmd, "--gap takes a number of years from 1 to 100");
      gap = *n;
    } else if (name == "--threads") {
      const auto n = ParseIntArg<int>(value);
      if (!n || *n < 1 || *n > 256) return FailCommand(kCmd, "--threads takes a number of threads from 1 to 256");
      threads = *n;
    } else if (name == "--report") {
      reportFile = std::string(value);
    } else {
      return FailCommand(kCmd, "unknown option " + std::string(name));
    }
  }
  if (project.empty()) return FailCommand(kCmd, "a project file (.PRJ) is needed");
  // The report's name and folder are checked before anything is read, its replacing no input before the years
  // are run.
  if (!reportFile.empty() && !OutputFile(kCmd, reportFile, {}, ".pdf")) return 2;
  TLoadedVariant loaded;
  if (!LoadProjectVariant(kCmd, project, variant, loaded)) return 2;
  std::filesystem::path target;
  if (!reportFile.empty()) {
    const std::optional<std::string> checked = OutputFile(kCmd, reportFile, LoadedVariantInputs(loaded), ".pdf");
    if (!checked) return 2;
    target = *checked;
  }
  // The variant's own study (the degradation parameters chosen in the ageing tool), as the desktop's tool runs it;
  // its years and meteo are the command's.
  TAgingTool tool;
  if (const tErrorRec rec = AgingToolOfVariant(*loaded.Variant, tool); rec.HasFatalError())
    return FailCommand(kCmd, "the ageing study of '" + NomFichSansChemin(loaded.VariantFile) + "' cannot be read: " +
                                 OneLine(rec.EMessage));
  (void)tool.BuildSingleSeries(loaded.Project ? loaded.Project->NomFMeteo : std::string(), years, gap);
  TAgingRunOptions options;
  options.Threads = threads;
  if (isatty(STDERR_FILENO) != 0)
    options.RunDone = [](int aDone, int aCount, const TSimulSpec&) {
      std::cerr << "ageing: " << aDone << "/" << aCount << " years\n";
    };
  const TAgingStudyResult r = RunAgingStudy(*loaded.Variant, tool, options);
  // A year that failed leaves the study standing in the dialog, which says which year; here the table printed would
  // pass its kept values for results, so the command fails and names the year.
  const bool yearFailed =
      std::any_of(r.Runs.begin(), r.Runs.end(), [](const TAgingRunOutcome& o) { return !o.Simulated; });
  if (r.Result.HasFatalError() || !tool.HasValidResults() || yearFailed) {
    std::string why = OneLine(r.Result.EMessage);
    if (why.empty()) why = "a yearly simulation gave no results";
    for (const TAgingRunOutcome& o : r.Runs)
      if (!o.Simulated && o.Errors.Count() > 0) {
        why += " (year run " + std::to_string(o.SimID) + ": " + OneLine(AgingRunFailure(o).EMessage) + ")";
        break;
      }
    return FailCommand(kCmd, "the variant '" + NomFichSansChemin(loaded.VariantFile) + "' was not aged: " + why);
  }
  std::cout << "year;E_Grid;PR;degradation\n";
  for (const TSimulSpec& s : tool.fSimulSpecList) {
    const double loss = tool.YearlyLoss_PR(s.fYearSim, s.fSerieID);
    std::cout << s.fYearSim << ';' << FixedStr(s.E_Grid, 2) << ';' << FixedStr(s.PR, 3) << ';'
              << (loss == kAgingUndefined ? std::string() : FixedStr(loss * 100, 2)) << '\n';
  }
  // The variant's report with the study's section.
  if (!target.empty()) return WriteVariantReport(kCmd, loaded, target, {}, &tool, false);
  return 0;
}

}  // namespace tarvik::cli
