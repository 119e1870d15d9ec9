#include "result_pictures.h"

#include <iostream>

#include "cli_format.h"
#include "project_variant.h"
#include "meteo/meteo.h"
#include "plot/qt/plot_picture_file.h"
#include "plot/qt/table_picture.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/simulate_variant.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simulation/output/simul_plot.h"
#include "simulation/output/simul_plot_store.h"
#include "util/files/file_utils.h"

namespace tarvik::cli {

namespace {

constexpr std::string_view kPlotResultCmd = "plot";

bool SavePlotFile(TPlot& aPlot, const std::filesystem::path& aFile, int w, int h, std::string& bError) {
  const tErrorRec e = SavePlotPicture(aPlot, aFile.string(), w, h, 96);
  if (e.HasErrorOrWarning()) {
    bError = "cannot write " + aFile.string() + ": " + OneLine(e.EMessage);
    return false;
  }
  return true;
}

bool SaveTableFile(TTableau& aTable, const std::filesystem::path& aFile, int w, int h, std::string& bError) {
  const tErrorRec e = SaveTablePicture(aTable, aFile.string(), w, h, 96);
  if (e.HasErrorOrWarning()) {
    bError = "cannot write " + aFile.string() + ": " + OneLine(e.EMessage);
    return false;
  }
  return true;
}

}  // namespace

bool WriteResultPicture(TResultPictureContext& ctx, const std::string& aKind, const std::filesystem::path& aFile,
                        std::string& bError) {
  TResultPicture pic = MakeResultPicture(ctx, aKind, bError);
  if (pic.Plot) return SavePlotFile(*pic.Plot, aFile, pic.Width, pic.Height, bError);
  if (pic.Table) return SaveTableFile(*pic.Table, aFile, pic.Width, pic.Height, bError);
  return false;
}

int RunPlotResult(const std::vector<std::string_view>& args) {
  std::string project, kind, var, out;
  int variant = -1, month = 14;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (!name.starts_with("--")) {
      if (!project.empty()) return FailCommand(kPlotResultCmd, "only one project file is drawn");
      project = std::string(name);
      continue;
    }
    if (i + 1 >= args.size())
      return FailOptionWithoutValue(kPlotResultCmd, name, {"--kind", "--variant", "--var", "--month", "--out"});
    const std::string_view value = args[++i];
    if (name == "--kind") {
      kind = std::string(value);
    } else if (name == "--variant") {
      if (!ParseVariantNumber(value, variant))
        return FailCommand(kPlotResultCmd, "--variant takes a variant number from 0");
    } else if (name == "--var") {
      var = std::string(value);
    } else if (name == "--month") {
      const auto m = ParseIntArg<int>(value);
      if (!m || *m < 1 || *m > 12) return FailCommand(kPlotResultCmd, "--month takes a month from 1 to 12");
      month = *m;
    } else if (name == "--out") {
      out = std::string(value);
    } else {
      return FailCommand(kPlotResultCmd, "unknown option " + std::string(name));
    }
  }
  if (project.empty()) return FailCommand(kPlotResultCmd, "a project file (.PRJ) is needed");
  if (kind.empty()) return FailCommand(kPlotResultCmd, "give the kind of picture with --kind KIND");
  if (out.empty()) return FailCommand(kPlotResultCmd, "give the picture file with --out FILE");
  if (PictureFormatOfName(out) == TPictureFormat::pfUnknown)
    return FailCommand(kPlotResultCmd, "unknown picture format of '" + out + "': use .png, .bmp, .jpg, .svg or .pdf");
  TVarIdent varId = viNone;
  if (!var.empty()) {
    varId = StrToVarIdent(var);
    if (varId == viNone) varId = VarIdentFromName(var);
    if (varId == viNone) return FailCommand(kPlotResultCmd, "unknown variable '" + var + "'");
  }
  TLoadedVariant loaded;
  if (!LoadProjectVariant(kPlotResultCmd, project, variant, loaded)) return 2;
  if (!out.empty() && !OutputFile(kPlotResultCmd, out, LoadedVariantInputs(loaded))) return 2;
  TVCalcul& vc = *loaded.Variant;
  const std::string vname = NomFichSansChemin(loaded.VariantFile);
  TVariantRunSource source;
  TSimulPlotSet plotSet;
  TVariantRunOptions options;
  options.Plots = &plotSet;
  options.PlotsNotRead = [](const tErrorRec& r) {
    std::cerr << "plot result: some of the variant's plots cannot be read: " << OneLine(r.EMessage) << '\n';
  };
  const TVariantRunOutcome run = SimulateVariant(vc, source, options);
  if (run.End == tVariantRunEnd::NotPrepared)
    return FailCommand(kPlotResultCmd,
                       "the variant '" + vname + "' cannot be simulated: " + OneLine(run.Prepared.EMessage));
  if (!run.Simulated()) return FailCommand(kPlotResultCmd, "the variant '" + vname + "' was not simulated");
  TResultPictureContext ctx;
  ctx.List = source.Objects.VarList;
  ctx.Variant = &vc;
  ctx.Objects = &source.Objects;
  ctx.Plots = &plotSet;
  ctx.Kind = source.Objects.SystemKind;
  const TMeteo* met = source.Objects.Meteo;
  ctx.MeteoWithoutYear = met != nullptr && (met->isRefYear() || met->isSynthetic());
  ctx.Var = varId;
  ctx.Month = month;
  std::string error;
  if (!LoadResultEconomics(ctx, error)) return FailCommand(kPlotResultCmd, error);
  if (!WriteResultPicture(ctx, kind, std::filesystem::absolute(out), error)) return FailCommand(kPlotResultCmd, error);
  std::cerr << "plot: wrote " << out << '\n';
  return 0;
}

}  // namespace tarvik::cli
