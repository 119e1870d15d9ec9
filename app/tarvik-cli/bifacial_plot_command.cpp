#include "bifacial_plot_command.h"

#include <iostream>
#include <memory>
#include <string>

#include "cli_format.h"
#include "plot/bifacial/bifacial_day_plot.h"
#include "plot/bifacial/bifacial_month_plot.h"
#include "plot/bifacial/bifacial_sheds_plot.h"
#include "plot/bifacial/bifacial_values_plot.h"
#include "plot/qt/plot_picture_file.h"
#include "project/array/main_array.h"
#include "project/bifacial/bifacial.h"
#include "project/project/project.h"
#include "meteo/meteo.h"
#include "project/variant/vcalcul.h"
#include "project_variant.h"
#include "util/text/dates.h"

namespace tarvik::cli {

namespace {
constexpr const char* kPlotBifiCmd = "plot bifacial";
constexpr int kPlotBifiMonthDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
}  // namespace

int RunPlotBifacial(const std::vector<std::string_view>& args) {
  std::string project, kind = "section", out;
  int variant = -1, month = 6, day = 21;
  double hour = 10.0;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (!name.starts_with("--")) {
      if (!project.empty()) return FailCommand(kPlotBifiCmd, "only one project file is drawn");
      project = std::string(name);
      continue;
    }
    if (i + 1 >= args.size())
      return FailOptionWithoutValue(kPlotBifiCmd, name, {"--kind", "--variant", "--date", "--hour", "--out"});
    const std::string_view value = args[++i];
    if (name == "--kind") {
      if (value != "section" && value != "day" && value != "beam-day" && value != "beam-fraction" &&
          value != "view-factors" && value != "diffuse-acceptance" && value != "reflected" && value != "ground-months" &&
          value != "ground-fractions" && value != "rear-months" && value != "rear-fractions")
        return FailCommand(kPlotBifiCmd,
                           "--kind takes section, day, beam-day, beam-fraction, view-factors, diffuse-acceptance, "
                           "reflected, ground-months, ground-fractions, rear-months or rear-fractions");
      kind = std::string(value);
    } else if (name == "--variant") {
      if (!ParseVariantNumber(value, variant)) return FailCommand(kPlotBifiCmd, "--variant takes a variant number from 0");
    } else if (name == "--date") {
      const size_t dash = value.find('-');
      const auto m = dash == std::string_view::npos ? std::nullopt : ParseIntArg<int>(value.substr(0, dash));
      const auto d = dash == std::string_view::npos ? std::nullopt : ParseIntArg<int>(value.substr(dash + 1));
      if (!m || !d || *m < 1 || *m > 12 || *d < 1 || *d > kPlotBifiMonthDays[*m])
        return FailCommand(kPlotBifiCmd, "--date takes a day of the year as MM-DD");
      month = *m, day = *d;
    } else if (name == "--hour") {
      const auto h = ParseRealArg(value);
      if (!h || *h < 0 || *h >= 24) return FailCommand(kPlotBifiCmd, "--hour takes an hour from 0 to 24 (excluded)");
      hour = *h;
    } else if (name == "--out") {
      out = std::string(value);
    } else {
      return FailCommand(kPlotBifiCmd, "unknown option " + std::string(name));
    }
  }
  if (project.empty()) return FailCommand(kPlotBifiCmd, "a project file (.PRJ) is needed");
  if (out.empty()) return FailCommand(kPlotBifiCmd, "give the picture file with --out FILE");
  if (PictureFormatOfName(out) == TPictureFormat::pfUnknown)
    return FailCommand(kPlotBifiCmd, "unknown picture format of '" + out + "': use .png, .bmp, .jpg, .svg or .pdf");
  TLoadedVariant loaded;
  if (!LoadProjectVariant(kPlotBifiCmd, project, variant, loaded)) return 2;
  if (!out.empty() && !OutputFile(kPlotBifiCmd, out, LoadedVariantInputs(loaded))) return 2;
  TMainArray* array = loaded.Variant->GetMainArray();
  const auto* model = array != nullptr ? dynamic_cast<const TBiFacial*>(array->BifacialModel()) : nullptr;
  if (model == nullptr || (model->fBifacialModelKind != bmSheds2D && model->fBifacialModelKind != bmTrackers2D) ||
      model->GetBifiModel() == nullptr)
    return FailCommand(kPlotBifiCmd, "the variant has no two-dimensional bifacial model (sheds or trackers)");
  // The variant read here is the command's own: drawing turns its model, nothing is saved.
  TBiFacial& bifi = const_cast<TBiFacial&>(*model);
  bifi.SimulInitialize(true, false, false);
  const TGeoSite* site = bifi.SiteVC();
  tErrorRec rec;
  if (kind == "section") {
    TBiFacialShedsPlot plot(bifi, tPlotMode::pmBitMap);
    plot.DrawBeam = plot.DrawDiffuse = true;
    rec = SavePlotPicture(plot, out, 1600, 1000, 96);
  } else if (kind.ends_with("-months") || kind.ends_with("-fractions")) {
    // The year of the variant's meteo file on the model.
    TMeteo* met = loaded.Variant->GetMeteoPrj();
    if (met == nullptr || site == nullptr) return FailCommand(kPlotBifiCmd, "the variant has no hourly meteo file");
    bifi.CalculYearHourly(met, site, true);
    TBiFacialMonthPlot plot(bifi, tPlotMode::pmBitMap);
    plot.SmallPlot = false;
    plot.PlotKind = kind == "ground-months"      ? TBiFacialPlotKind::bpGlobGndMonthly
                    : kind == "ground-fractions" ? TBiFacialPlotKind::bpGlobGndFactorMonthly
                    : kind == "rear-months"      ? TBiFacialPlotKind::bpGlobBakMonthly
                                                 : TBiFacialPlotKind::bpGlobBakFactorMonthly;
    rec = SavePlotPicture(plot, out, 1600, 1000, 96);
  } else if (kind != "day" && kind != "beam-day") {
    TBiFacialValPlot plot(bifi, tPlotMode::pmBitMap);
    plot.SmallPlot = false;
    if (kind == "beam-fraction") plot.PlotKind = TBiFacialPlotKind::bpBeamFracOnGround, plot.ShowBeamFrac = true;
    else if (kind == "view-factors") plot.PlotKind = TBiFacialPlotKind::bpViewFactor, plot.ShowViewFactor = true;
    else if (kind == "diffuse-acceptance") plot.PlotKind = TBiFacialPlotKind::bpDiffuseAccept, plot.ShowDiffuseAcc = true;
    else plot.PlotKind = TBiFacialPlotKind::bpReflectedDiff, plot.ShowReflDiffuse = true;
    rec = SavePlotPicture(plot, out, 1600, 1000, 96);
  } else {
    if (site == nullptr) return FailCommand(kPlotBifiCmd, "the variant has no site");
    TBifacialDayPlotNew plot(bifi, site, tPlotMode::pmBitMap);
    plot.SetPlotKind(kind == "day" ? TBiFacialPlotKind::bpGlobClearDay : TBiFacialPlotKind::bpBeamClearDay);
    plot.SetSmallPlot(false);
    const TDate date = MakeTDate(90, static_cast<uint8_t>(month), static_cast<uint8_t>(day), 0, 0, 0);
    plot.SetDatePlot(date);
    TDate marker = date;
    TDateAddMinutes(marker, static_cast<int>(hour * 60));
    plot.SetDateMarker(marker);
    plot.ComputeDay();
    rec = SavePlotPicture(plot.Plot(), out, 1600, 1000, 96);
  }
  if (rec.HasErrorOrWarning()) return FailCommand(kPlotBifiCmd, "cannot write '" + out + "': " + rec.EMessage);
  std::cerr << "plot: wrote " << out << "\n";
  return 0;
}

}  // namespace tarvik::cli
