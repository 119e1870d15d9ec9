#include "shading_plot_command.h"

#include <iostream>
#include <optional>
#include <string>

#include "cli_format.h"
#include "plot/qt/plot_picture_file.h"
#include "plot/qt/table_picture.h"
#include "plot/shading/shading_factor_views.h"
#include "project/variant/vcalcul.h"
#include "project_variant.h"
#include "shading/scene/shd_scene.h"
#include "site/geo_site.h"

namespace tarvik::cli {

namespace {
constexpr const char* kPlotShdCmd = "plot shading";
constexpr int kPlotShdMonthDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
}  // namespace

int RunPlotShading(const std::vector<std::string_view>& args) {
  std::string project, kind = "table", out;
  int variant = -1, orient = 1, month = 6, day = 21, step = 15;
  tFOCalcul tableKind = foLinear;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (!name.starts_with("--")) {
      if (!project.empty()) return FailCommand(kPlotShdCmd, "only one project file is drawn");
      project = std::string(name);
      continue;
    }
    if (i + 1 >= args.size())
      return FailOptionWithoutValue(kPlotShdCmd, name,
                                    {"--kind", "--variant", "--orient", "--table", "--date", "--step", "--out"});
    const std::string_view value = args[++i];
    if (name == "--kind") {
      if (value != "table" && value != "day") return FailCommand(kPlotShdCmd, "--kind takes table or day");
      kind = std::string(value);
    } else if (name == "--variant") {
      if (!ParseVariantNumber(value, variant))
        return FailCommand(kPlotShdCmd, "--variant takes a variant number from 0");
    } else if (name == "--orient") {
      const auto o = ParseIntArg<int>(value);
      if (!o || *o < 1 || *o > 8) return FailCommand(kPlotShdCmd, "--orient takes an orientation from 1 to 8");
      orient = *o;
    } else if (name == "--table") {
      if (value != "linear" && value != "modules") return FailCommand(kPlotShdCmd, "--table takes linear or modules");
      tableKind = value == "linear" ? foLinear : foModules;
    } else if (name == "--date") {
      const size_t dash = value.find('-');
      const auto m = dash == std::string_view::npos ? std::nullopt : ParseIntArg<int>(value.substr(0, dash));
      const auto d = dash == std::string_view::npos ? std::nullopt : ParseIntArg<int>(value.substr(dash + 1));
      if (!m || !d || *m < 1 || *m > 12 || *d < 1 || *d > kPlotShdMonthDays[*m])
        return FailCommand(kPlotShdCmd, "--date takes a day of the year as MM-DD");
      month = *m, day = *d;
    } else if (name == "--step") {
      const auto s = ParseIntArg<int>(value);
      if (!s || *s < 1 || *s > 240) return FailCommand(kPlotShdCmd, "--step takes minutes from 1 to 240");
      step = *s;
    } else if (name == "--out") {
      out = std::string(value);
    } else {
      return FailCommand(kPlotShdCmd, "unknown option " + std::string(name));
    }
  }
  if (project.empty()) return FailCommand(kPlotShdCmd, "a project file (.PRJ) is needed");
  if (out.empty()) return FailCommand(kPlotShdCmd, "give the picture file with --out FILE");
  const TPictureFormat format = PictureFormatOfName(out);
  if (format == TPictureFormat::pfUnknown)
    return FailCommand(kPlotShdCmd, "unknown picture format of '" + out + "': use .png, .bmp, .jpg, .svg or .pdf");
  TLoadedVariant loaded;
  if (!LoadProjectVariant(kPlotShdCmd, project, variant, loaded)) return 2;
  if (!out.empty() && !OutputFile(kPlotShdCmd, out, LoadedVariantInputs(loaded))) return 2;
  auto* scene = dynamic_cast<TShdScene*>(loaded.Variant->ShdScene.get());
  if (scene == nullptr)
    return FailCommand(kPlotShdCmd, "the variant '" + loaded.VariantFile + "' has no near-shading scene");
  if (scene->ObjectsList.NFields() == 0)
    return FailCommand(kPlotShdCmd, "the near-shading scene of '" + loaded.VariantFile + "' holds no PV field");
  tErrorRec rec;
  if (kind == "table") {
    if (!scene->CheckTablesOmbrage(TShadingsMode(ShadingsModeBit(foLinear) | ShadingsModeBit(tableKind)), false) &&
        !scene->CalculTablesOmbrageMultiThread(kShdTableKinds))
      return FailCommand(kPlotShdCmd, "the shading factor tables could not be computed");
    if (orient > scene->NOrient_Shd)
      return FailCommand(kPlotShdCmd, "the scene has " + std::to_string(scene->NOrient_Shd) + " orientation(s)");
    if (format == TPictureFormat::pfSvg || format == TPictureFormat::pfPdf)
      return FailCommand(kPlotShdCmd, "a table is drawn as .png, .bmp or .jpg");
    TShdFactorTableTab table(tmBitMap, 1000, 400, orient, tableKind, *scene);
    rec = SaveTablePicture(table, out, 1000, 400, 96);
  } else {
    const TGeoSite* site = scene->SceneSite();
    if (site == nullptr || !site->IsValid()) return FailCommand(kPlotShdCmd, "the variant has no site");
    TShdAnimationRun run;
    run.Site = site;
    const TDate date{90, uint8_t(month), uint8_t(day), 0, 0, 0};
    rec = scene->CalculAnimation(date, step, run);
    if (!rec.HasNoFatalError()) return FailCommand(kPlotShdCmd, "the day could not be computed: " + rec.EMessage);
    TShdFactorDayPlot plot(tPlotMode::pmBitMap, scene->DayShadingFactors, *scene, site);
    rec = SavePlotPicture(plot, out, 1600, 1000, 96);
  }
  if (rec.HasErrorOrWarning()) return FailCommand(kPlotShdCmd, "cannot write '" + out + "': " + rec.EMessage);
  std::cerr << "plot: wrote " << out << "\n";
  return 0;
}

}  // namespace tarvik::cli
