#include "batch_command.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "cli_format.h"
#include "report/pdf/report_pdf.h"
#include "report/pdf/unattended_report.h"
#include "report/variant/variant_print.h"
#include "report/variant/variant_report_inputs.h"
#include "simulation/output/variant_report.h"
#include "util/files/path_utils.h"
#include "project/batch/batch_simul.h"
#include "project/batch/batch_table.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "project_variant.h"
#include "simulation/engine/batch_exec.h"
#include "simulation/engine/simulate_variant.h"
#include "simulation/engine/variant_source.h"
#include "simvars/par_simul.h"
#include "base/environment/workspace.h"
#include "util/files/file_ops.h"
#include "util/files/file_utils.h"

namespace tarvik::cli {

namespace {

constexpr std::string_view kCmd = "batch";

// The yearly results reported when the variant's batch settings choose none.
TVarIdentSet DefaultResults(tSystemType aKind) {
  switch (aKind) {
    case stBattery: return {viGlobInc, viEArray, viE_Load, viE_User, viE_Miss};
    case stPumping: return {viGlobInc, viEArray, viE_PmpOp, viWPumped, viW_Miss};
    default: return {viGlobInc, viGlobEff, viEArray, viE_Grid, viPR};
  }
}

// The column titles a parameter file may use: each parameter's two title lines.
void PrintRecognisedColumns() {
  TParSimulList all;
  all.FillList();
  std::cerr << "batch: the recognised parameter columns (title line;line below):\n";
  for (const auto& [ident, par] : all.GetEnumerator())
    if (par != nullptr && par->ParType != TParType::ptGroup && !par->TitreCol1.empty())
      std::cerr << "  " << par->TitreCol1 << ';' << par->TitreCol2 << '\n';
  std::cerr << "batch: result columns are variable names (tarvik-cli simulate --vars list)\n";
}

}  // namespace

int RunBatch(const std::vector<std::string_view>& args) {
  std::string project, params;
  int variant = -1;
  int threads = 1, firstLine = 0, lastLine = 0;
  std::string out;
  bool reports = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (name == "--reports") {
      reports = true;
      continue;
    }
    if (!name.starts_with("--")) {
      if (!project.empty()) return FailCommand(kCmd, "only one project file is run");
      project = std::string(name);
      continue;
    }
    if (i + 1 >= args.size())
      return FailOptionWithoutValue(kCmd, name, {"--variant", "--params", "--threads", "--lines", "--out"});
    const std::string_view value = args[++i];
    if (name == "--variant") {
      if (!ParseVariantNumber(value, variant)) return FailCommand(kCmd, "--variant takes a variant number from 0");
    } else if (name == "--params") {
      params = std::string(value);
    } else if (name == "--lines") {
      // FROM-TO, 1-based, both included.
      const size_t dash = value.find('-');
      const auto a = dash == std::string_view::npos ? std::nullopt : ParseIntArg<int>(value.substr(0, dash));
      const auto b = dash == std::string_view::npos ? std::nullopt : ParseIntArg<int>(value.substr(dash + 1));
      if (!a || !b || *a < 1 || *b < *a) return FailCommand(kCmd, "--lines takes FROM-TO, run lines from 1, FROM <= TO");
      firstLine = *a;
      lastLine = *b;
    } else if (name == "--out") {
      out = std::string(value);
    } else if (name == "--threads") {
      const auto n = ParseIntArg<int>(value);
      if (!n || *n < 1 || *n > 256) return FailCommand(kCmd, "--threads takes a number of threads from 1 to 256");
      threads = *n;
    } else {
      return FailCommand(kCmd, "unknown option " + std::string(name));
    }
  }
  if (project.empty()) return FailCommand(kCmd, "a project file (.PRJ) is needed");
  TLoadedVariant loaded;
  if (!LoadProjectVariant(kCmd, project, variant, loaded)) return 2;
  TVCalcul& vc = *loaded.Variant;
  TBatchSimul settings;
  if (const tErrorRec r = settings.ReadBlock(vc.BatchSimul); r.HasFatalError())
    return FailCommand(kCmd, "the variant's batch settings cannot be read: " + OneLine(r.EMessage));
  TBatchExecOptions options;
  options.Threads = threads;
  options.FirstLine = firstLine;
  options.LastLine = lastLine;
  // Where the results go is checked before any line runs: a folder missing or that cannot be written, or a file
  // the batch reads (the project, its variants, the parameter file), fails now rather than after the last line.
  std::vector<std::string> inputs = LoadedVariantInputs(loaded);
  const std::string paramsPath = !params.empty()                       ? std::filesystem::absolute(params).string()
                                 : settings.ParamsFileName.empty() ? std::string()
                                                                       : (std::filesystem::path(UserBatchDir()) / settings.ParamsFileName).string();
  inputs.push_back(paramsPath);
  if (!out.empty()) {
    const std::optional<std::string> checked = OutputFile(kCmd, out, inputs);
    if (!checked) return 2;
    options.ResultsPath = *checked;
  } else if (!paramsPath.empty()) {
    // The results file goes beside the parameter file, under the next free name.
    const std::string folder = std::filesystem::path(paramsPath).parent_path().string();
    if (TestWriteAccess(folder + "/") != 1)
      return FailCommand(kCmd, "the folder " + folder + " of the parameter file cannot be written: give --out FILE");
  }
  if (!params.empty()) {
    options.ParamsFile = std::filesystem::absolute(params).string();
    // A file named here may vary other parameters than the variant's settings: its own columns count.
    if (const tErrorRec r = settings.ReadParametersFromFile(options.ParamsFile); r.HasErrorOrWarning())
      return FailCommand(kCmd, "the parameter file '" + params + "' cannot be used: " +
                                   (r.EMessage.empty() ? std::string("it has no title line (Ident)") : OneLine(r.EMessage)));
  } else if (settings.ParamsFileName.empty()) {
    return FailCommand(kCmd, "the variant '" + NomFichSansChemin(loaded.VariantFile) +
                                 "' names no batch parameter file: give one with --params FILE");
  } else {
    options.BatchFolder = UserBatchDir();
  }
  if (settings.GetResultVars().empty()) settings.SetResultVars(DefaultResults(vc.GetSystemType()));
  settings.BatchActivated = true;
  if (reports) settings.SavePdfReport = true;
  // Each report is named from its line's ident, as the parameter file writes it: an ident that cannot be a file
  // name is refused before any line runs.
  if (settings.SavePdfReport) {
    TBatchParametersTable table;
    const std::vector<tParIdent> used = settings.GetUsedParams();
    if (!table.LoadFromFile(paramsPath, &used, true).HasFatalError())
      for (const int line : table.SIMLines())
        if (const std::string ident = table.GetSIMIdent(line); !ReportNameProblem(ident).empty())
          return FailCommand(kCmd, "the line '" + OneLine(ident) + "' cannot name its report file (" +
                                       ReportNameProblem(ident) + "): its ident must be a plain file name");
  }
  // What every line needs and no column changes (the meteo data, the components) is checked once, before the
  // lines: a missing meteo file is one error, not the same error on each line.
  if (!settings.IsUsedForBatch(piMeteoDef) && !settings.IsUsedForBatch(piSiteDef)) {
    TVariantRunSource probe;
    TVariantRunOptions prepareOnly;
    prepareOnly.PrepareOnly = true;
    if (const tErrorRec r = SimulateVariant(vc, probe, prepareOnly).Prepared; !r.HasNoFatalError()) {
      std::cerr << "batch: the variant '" << NomFichSansChemin(loaded.VariantFile)
                << "' cannot be simulated, so no line would be: " << OneLine(r.EMessage) << '\n';
      return 2;
    }
  }
  const bool terminal = isatty(STDERR_FILENO) != 0;
  options.LineDone = [terminal](int aDone, int aCount, const std::string& aIdent, bool aFailed) {
    if (terminal)
      std::cerr << "batch: " << aIdent << (aFailed ? " failed" : " done") << " (" << aDone << "/" << aCount << ")\n";
    return prsContinue;
  };
  // One PDF report per line when the settings ask for it, into the workspace's data folder; a report that cannot
  // be written is told and the batch goes on.
  const std::string projectName = NomFichSansChemin(loaded.ProjectPath);
  const TProjet* projet = loaded.Project.get();
  // The reports that could not be written, told after the batch: each one when others were, else the first alone.
  int reportsWritten = 0;
  std::vector<std::string> reportsFailed;
  options.PrintLineReport = [&projectName, projet, &reportsWritten, &reportsFailed](
                                const std::string& aIdent, TVCalcul& aWork, const TRunObjects& aRun,
                                TVarSimulList& aResults) {
    const std::string name = PdfReportName(aWork.NomF, aIdent);
    if (name.empty()) {
      reportsFailed.push_back(OneLine(aIdent) + ": no report: " + ReportNameProblem(aIdent));
      return;
    }
    const std::string folder = UserDataDir();
    // A workspace not used yet has no data folder: the reports make it.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + name + ".pdf";
    if (FichEnUsage(path, 1) != 0) {
      reportsFailed.push_back(aIdent + ": the report " + path + " is open in another program");
      return;
    }
    const TReportPdfResult r = WriteUnattendedRunReport(aWork, aRun, aResults, projet, projectName, name, path);
    if (!r.Ok) {
      reportsFailed.push_back(aIdent + ": the report cannot be written: " + OneLine(r.Why));
    } else {
      ++reportsWritten;
      std::cerr << "batch: " << aIdent << ": report " << path << '\n';
    }
  };
  TBatchExecution exec(vc, settings);
  const TBatchExecResult r = exec.ExecBatch(options);
  if (r.Result.ErrCode == efBTM_ColTitleNotRecognized) {
    FailCommand(kCmd, OneLine(r.Result.EMessage));
    PrintRecognisedColumns();
    return 2;
  }
  if (r.Result.HasFatalError()) return FailCommand(kCmd, OneLine(r.Result.EMessage));
  if (r.ResultsFile.empty()) {
    const tErrorRec first = r.BatchErrors.GetFirst(esFatal);
    return FailCommand(kCmd, "the results file cannot be written: " + OneLine(first.EMessage));
  }
  std::cout << r.ResultsFile << '\n';
  // Reports asked and none written is the command failing, not a batch with a few misses.
  if (!reportsFailed.empty() && reportsWritten == 0) {
    std::cerr << "batch: no report could be written (" << reportsFailed.size()
              << " line(s) simulated; first: " << reportsFailed.front() << ")\n";
    return 2;
  }
  for (const std::string& why : reportsFailed) std::cerr << "batch: " << why << '\n';
  const int failed = r.BatchErrors.NError_Code(efGEN_Err);
  if (failed > 0) {
    std::cerr << "batch: " << failed << " of " << exec.Table().SIMLines().size()
              << " line(s) not simulated, see the error column of the results file\n";
    return 1;
  }
  if (!reportsFailed.empty()) {
    std::cerr << "batch: " << reportsFailed.size() << " report(s) not written\n";
    return 1;
  }
  return 0;
}

}  // namespace tarvik::cli
