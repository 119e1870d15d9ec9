#include "report_command.h"

#include "project/economics/eco_variant_source.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli_format.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "project_variant.h"
#include "base/objects/obj_pv.h"
#include "report/document/picture_file.h"
#include "report/document/print.h"
#include "report/objects/object_print.h"
#include "report/pdf/report_pdf.h"
#include "report/variant/variant_print.h"
#include "report/variant/variant_report_inputs.h"
#include "simulation/engine/simulate_variant.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simulation/output/simul_plot.h"
#include "simulation/output/simul_plot_store.h"
#include "simvars/var_simul_list.h"
#include "util/files/file_utils.h"

namespace tarvik::cli {

namespace {

constexpr std::string_view kCmd = "report";

// What a name that is no regular file names, for the user.
std::string FileKindText(const std::filesystem::file_status& aStatus) {
  if (std::filesystem::is_directory(aStatus)) return "a folder";
  if (std::filesystem::is_fifo(aStatus)) return "a named pipe";
  if (std::filesystem::is_character_file(aStatus) || std::filesystem::is_block_file(aStatus)) return "a device";
  return "a socket or another special file";
}

// A component or meteo file's own report: file;pages;outlines.
// The user's logo on every page's header.
void SetHeaderLogo(TPrint& p, const std::string& aLogo) {
  if (aLogo.empty()) return;
  p.HeaderLogoFile = aLogo;
  p.Settings.HeaderShowLogo = true;
}

int ReportObject(const std::string& aFile, tObjPVType aKind, const std::filesystem::path& aTarget,
                 const std::string& aLogo) {
  const std::string path = std::filesystem::absolute(aFile).string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return FailCommand(kCmd, "the file " + path + " does not exist");
  std::unique_ptr<TObjPV> obj;
  const tErrorRec rec = ReadObjetPV(aKind, path, obj);
  if (rec.HasFatalError() || obj == nullptr)
    return FailCommand(kCmd, "cannot read '" + path + "': " + OneLine(rec.EMessage));
  std::unique_ptr<IPrintable> printable = MakeObjectPrint(*obj);
  if (printable == nullptr) return FailCommand(kCmd, "'" + path + "' has no report of its own");
  const std::string name = NomFichSansChemin(path);
  TPrint print(name, name);
  print.SetPrintObject(printable.get());
  SetHeaderLogo(print, aLogo);
  const TReportPdfResult r = WriteReportPdf(print, aTarget.string());
  if (!r.Ok) return FailCommand(kCmd, r.Why);
  for (const std::string& w : print.Warnings) std::cerr << "report: " << OneLine(w) << '\n';
  std::cout << "file;pages;outlines\n" << aTarget.string() << ';' << r.Pages << ';' << r.Outlines << '\n';
  return 0;
}

}  // namespace

int RunReport(const std::vector<std::string_view>& args) {
  std::string project, out, logo;
  int variant = -1;
  bool simulate = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (name == "--simulate") {
      simulate = true;
      continue;
    }
    if (!name.starts_with("--")) {
      if (!project.empty()) return FailCommand(kCmd, "only one project file is reported");
      project = std::string(name);
      continue;
    }
    if (i + 1 >= args.size()) return FailOptionWithoutValue(kCmd, name, {"--variant", "--out", "--logo"});
    const std::string_view value = args[++i];
    if (name == "--variant") {
      if (!ParseVariantNumber(value, variant)) return FailCommand(kCmd, "--variant takes a variant number from 0");
    } else if (name == "--out") {
      out = std::string(value);
    } else if (name == "--logo") {
      logo = std::string(value);
    } else {
      return FailCommand(kCmd, "unknown option " + std::string(name));
    }
  }
  if (project.empty()) return FailCommand(kCmd, "a project file (.PRJ) is needed");
  if (out.empty()) return FailCommand(kCmd, "--out FILE.pdf is needed");
  // The name, the folder and the logo are checked before anything is read or laid out; the files read are
  // checked against once they are known.
  const std::optional<std::string> named = OutputFile(kCmd, out, {}, ".pdf");
  if (!named) return 2;
  const std::filesystem::path target = *named;
  std::error_code ec;
  if (!logo.empty()) {
    // The logo is read before anything is laid out: a picture the report would leave out is refused.
    logo = std::filesystem::absolute(logo).string();
    // Only a regular file is opened: a folder has no picture, and a named pipe or a device (/dev/zero) would hold
    // the command reading without end.
    const std::filesystem::file_status st = std::filesystem::status(logo, ec);
    if (!std::filesystem::exists(st)) return FailCommand(kCmd, "the logo " + logo + " does not exist");
    if (!std::filesystem::is_regular_file(st))
      return FailCommand(kCmd, "the logo " + logo + " is not a regular file (" + FileKindText(st) + ")");
    TPlotImage image;
    std::string why;
    if (!ReadPictureFile(logo, image, why)) return FailCommand(kCmd, "the logo cannot be used: " + OneLine(why));
  }
  int kind = 0;
  if (ObjectPrintKindOfExtension(std::filesystem::path(project).extension().string(), kind)) {
    if (!OutputFile(kCmd, out, {project, logo}, ".pdf")) return 2;
    return ReportObject(project, static_cast<tObjPVType>(kind), target, logo);
  }
  TLoadedVariant loaded;
  if (!LoadProjectVariant(kCmd, project, variant, loaded)) return 2;
  std::vector<std::string> inputs = LoadedVariantInputs(loaded);
  inputs.push_back(logo);
  if (!OutputFile(kCmd, out, inputs, ".pdf")) return 2;
  if (!simulate && !loaded.Variant->HasValidResults())
    return FailCommand(kCmd, "the variant '" + NomFichSansChemin(loaded.VariantFile) +
                                 "' has no results: simulate it first or give --simulate");
  return WriteVariantReport(kCmd, loaded, target, logo, nullptr, true);
}

int WriteVariantReport(std::string_view aCmd, TLoadedVariant& aLoaded, const std::filesystem::path& aTarget,
                       const std::string& aLogo, const TAgingTool* aAging, bool aPrintLine) {
  TVCalcul& vc = *aLoaded.Variant;
  // An economic evaluation with a field out of its range would print infinite or meaningless figures.
  if (const tErrorRec bad = EcoVariantInputError(vc); bad.HasFatalError())
    return FailCommand(aCmd, "the economic evaluation of '" + NomFichSansChemin(aLoaded.VariantFile) +
                                 "' cannot be computed: " + OneLine(bad.EMessage));
  // The results are made in memory (the variant's files stay as they are).
  TVariantRunSource source;
  // The variant's plots and the predefined plots of its system kind, collected through the run for the page of
  // predefined graphs.
  TSimulPlotSet plotSet;
  TVariantRunOptions options;
  options.Plots = &plotSet;
  options.PlotsNotRead = [](const tErrorRec& r) {
    std::cerr << "report: some of the variant's plots cannot be read: " << OneLine(r.EMessage) << '\n';
  };
  const TVariantRunOutcome run = SimulateVariant(vc, source, options);
  if (run.End == tVariantRunEnd::NotPrepared)
    return FailCommand(aCmd, "the variant '" + NomFichSansChemin(aLoaded.VariantFile) +
                                 "' cannot be simulated: " + OneLine(run.Prepared.EMessage));
  if (!run.Simulated())
    return FailCommand(aCmd, "the variant '" + NomFichSansChemin(aLoaded.VariantFile) + "' was not simulated");
  // The components read with a warning, which the report's figures rest on.
  for (const std::string& w : source.ComponentWarnings) std::cerr << aCmd << ": warning: " << OneLine(w) << '\n';
  TVarSimulList& L = *source.Objects.VarList;

  TVariantPrintInputs in =
      VariantPrintInputsOf(vc, source.Objects, L, aLoaded.Project.get(), NomFichSansChemin(aLoaded.ProjectPath));
  SetVariantPrintAging(in, aAging);
  TVariantPrint report(in);
  const std::string variantName = NomFichSansChemin(aLoaded.VariantFile);
  TPrint print(variantName, variantName);
  print.ProjectName = NomFichSansChemin(aLoaded.ProjectPath);
  print.VariantName = vc.Comment.empty() ? variantName : vc.Comment;
  // The project's own report settings (the user's defaults when it stores none) and its chosen sections.
  InitVariantPrint(print, report, in, &aLoaded.Project->PrintSettings);
  SetHeaderLogo(print, aLogo);
  const TReportPdfResult r = WriteReportPdf(print, aTarget.string());
  if (!r.Ok) return FailCommand(aCmd, r.Why);
  for (const std::string& w : print.Warnings) std::cerr << "report: " << OneLine(w) << '\n';
  const double eGrid = L.ValueN(viE_Grid, 14, vaYear, uikWh, 1.0);
  char value[64];
  std::snprintf(value, sizeof value, "%.1f", eGrid);
  if (!aPrintLine) return 0;
  std::cout << "file;pages;outlines;E_Grid_kWh;E_Grid_text\n"
            << aTarget.string() << ';' << r.Pages << ';' << r.Outlines << ';' << value << ';'
            << report.EGridText() << '\n';
  return 0;
}

}  // namespace tarvik::cli
