#include "plot_commands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "bifacial_plot_command.h"
#include "layout_plot_command.h"
#include "shading_plot_command.h"
#include "cli_format.h"
#include "module_loading.h"
#include "components/converters/converter_plot_data.h"
#include "components/converters/grid_inverter.h"
#include "components/iv_shading/shaded_module.h"
#include "components/pv_module/pv_module.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_plot_data.h"
#include "components/pv_module/pv_module_plots.h"
#include "components/pv_module/pv_module_report.h"
#include "components/storage/battery.h"
#include "components/storage/storage_plot_data.h"
#include "meteo/meteo.h"
#include "plot/content/curve_set_plot.h"
#include "plot/meteo/meteo_plot.h"
#include "plot/meteo/meteo_table.h"
#include "plot/qt/plot_picture_file.h"
#include "plot/qt/table_picture.h"
#include "result_pictures.h"
#include "project/needs/needs_plot_data.h"
#include "project/needs/user_needs.h"
#include "simvars/var_ident.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/files/dos_str.h"
#include "util/files/file_ops.h"
#include "util/text/dates.h"

namespace tarvik::cli {

namespace {

struct TPictureArgs {
  std::string Out;
  int Width = 1600, Height = 1000, Dpi = 96;
};

// Reads --out, --size WxH and --dpi N; other options go to `other`, which returns false for an unknown one.
template <typename F>
std::optional<std::string> ParseArgs(const std::vector<std::string_view>& args, size_t from, TPictureArgs& pic,
                                     std::string& file, F other) {
  for (size_t i = from; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (!a.starts_with("--")) {
      if (!file.empty()) return "give one input file";
      file = std::string(a);
      continue;
    }
    if (i + 1 >= args.size()) return "missing value after " + std::string(a);
    const std::string_view v = args[++i];
    if (a == "--out") {
      pic.Out = std::string(v);
    } else if (a == "--size") {
      const size_t x = v.find('x');
      const auto w = x == std::string_view::npos ? std::nullopt : ParseIntArg<int>(v.substr(0, x));
      const auto h = x == std::string_view::npos ? std::nullopt : ParseIntArg<int>(v.substr(x + 1));
      if (!w || !h || *w < 50 || *h < 50 || *w > 10000 || *h > 10000)
        return std::string("--size takes WIDTHxHEIGHT in pixels, each from 50 to 10000");
      pic.Width = *w, pic.Height = *h;
    } else if (a == "--dpi") {
      const auto d = ParseIntArg<int>(v);
      if (!d || *d < 24 || *d > 1200) return std::string("--dpi takes a whole number from 24 to 1200");
      pic.Dpi = *d;
    } else {
      std::string err;
      if (!other(a, v, err)) return err.empty() ? "unknown option " + std::string(a) : err;
    }
  }
  if (file.empty()) return std::string("give an input file");
  std::string why;
  const std::optional<std::string> resolved = ResolveInputFile(file, why);
  if (!resolved) return why;
  file = *resolved;
  if (pic.Out.empty()) return std::string("give the picture file with --out FILE.png|.svg|.pdf");
  if (PictureFormatOfName(pic.Out) == TPictureFormat::pfUnknown)
    return "unknown picture format of '" + pic.Out + "': use .png, .bmp, .jpg, .svg or .pdf";
  const long long pixels = 1LL * pic.Width * pic.Height * pic.Dpi / 96 * pic.Dpi / 96;
  if (pixels > 200'000'000LL) return std::string("the picture would exceed 200 million pixels");
  const TOutputPathCheck out = CheckOutputPath(pic.Out, {file});
  if (!out.Ok()) return out.Message;
  return std::nullopt;
}

int Save(const char* cmd, TPlot& plot, const TPictureArgs& pic) {
  const tErrorRec e = SavePlotPicture(plot, pic.Out, pic.Width, pic.Height, pic.Dpi);
  if (e.HasErrorOrWarning()) return FailCommand(cmd, "cannot write '" + pic.Out + "': " + e.EMessage);
  std::cerr << "plot: wrote " << pic.Out << "\n";
  return 0;
}

int PlotIV(const std::vector<std::string_view>& args) {
  TPictureArgs pic;
  std::string file;
  TPVModuleIVPlotSettings set;
  std::optional<double> g, t;
  std::optional<std::string> shade;
  std::vector<double> values;
  auto err = ParseArgs(args, 1, pic, file, [&](std::string_view a, std::string_view v, std::string& e) {
    const auto x = ParseRealArg(v);
    if (a == "--g") {
      if (!x || *x <= 0 || *x > 2000) return e = "--g takes an irradiance above 0 and up to 2000 W/m²", false;
      g = *x;
      return true;
    }
    if (a == "--t") {
      if (!x || *x < -60 || *x > 120) return e = "--t takes a cell temperature from -60 to 120 °C", false;
      t = *x;
      return true;
    }
    if (a == "--shade") {
      shade = std::string(v);
      return true;
    }
    if (a == "--kind") {
      constexpr std::array<std::string_view, 5> kinds{"iv", "pv", "efficiency", "efficiency-temp", "relative"};
      const auto k = std::find(kinds.begin(), kinds.end(), v);
      if (k == kinds.end()) return e = "--kind takes iv, pv, efficiency, efficiency-temp or relative", false;
      set.PlotType = static_cast<int>(k - kinds.begin()) + 1;
      return true;
    }
    if (a == "--vary") {
      constexpr std::array<std::string_view, 4> params{"irradiance", "temperature", "rserie", "rshunt"};
      const auto k = std::find(params.begin(), params.end(), v);
      if (k == params.end()) return e = "--vary takes irradiance, temperature, rserie or rshunt", false;
      set.ParamType = static_cast<int>(k - params.begin()) + 1;
      return true;
    }
    if (a == "--values") {
      values.clear();
      std::string_view rest = v;
      while (true) {
        const size_t comma = rest.find(',');
        const auto y = ParseRealArg(rest.substr(0, comma));
        if (!y || *y <= 0 || values.size() == 5)
          return e = "--values takes one to five positive numbers separated by ','", false;
        values.push_back(*y);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
      }
      return true;
    }
    return false;
  });
  if (err) return FailCommand("plot", *err);
  TPVModule mod;
  if (auto e = LoadPVModule(file, mod)) return FailCommand("plot", *e);
  if (shade) {
    // The module with shaded cells against the lit module, at one irradiance (1000 W/m² by default).
    TPVModuleShd shd;
    shd.CopyInstShd(mod, msModLayout);
    std::vector<TSubModuleShade> shades;
    std::string why;
    if (!ShadeableModule(shd, why)) return FailCommand("plot", "--shade: " + why);
    if (!ParseSubModuleShades(*shade, ShadeSubModuleCount(shd), shd.NCelSub(), shades, why))
      return FailCommand("plot", "--shade: " + why);
    TCurveSetPlot plot(ShadedModulePlotContent(shd, g.value_or(1000), t.value_or(25), shades));
    return Save("plot", plot, pic);
  }
  // What the curves vary (one curve per value) and what they share: the irradiance family at the cell
  // temperature; the others at the irradiance (1000 W/m²) and the resistances' also at the temperature.
  std::array<double, 5> byDefault{1000, 800, 600, 400, 200};
  switch (set.ParamType) {
    case 1:
      set.Param1 = t.value_or(25);
      // One irradiance gives one curve.
      if (g) byDefault = {*g, 0, 0, 0, 0};
      break;
    case 2:
      set.Param1 = g.value_or(1000);
      byDefault = {10, 25, 40, 55, 70};
      break;
    case 3:
      set.Param1 = g.value_or(1000);
      set.Param2 = t.value_or(25);
      byDefault = {500 * mod.Rserie, 1000 * mod.Rserie, 1500 * mod.Rserie, 2000 * mod.Rserie, 0};
      break;
    default:
      set.Param1 = g.value_or(1000);
      set.Param2 = t.value_or(25);
      byDefault = {mod.Rshunt / 4, mod.Rshunt / 2, mod.Rshunt, 2 * mod.Rshunt, 0};
      break;
  }
  set.ParamP = byDefault;
  if (!values.empty()) {
    set.ParamP = {0, 0, 0, 0, 0};
    std::copy(values.begin(), values.end(), set.ParamP.begin());
  }
  TCurveSetPlot plot(PVModuleIVPlotContent(mod, set));
  return Save("plot", plot, pic);
}

int PlotEfficiency(const std::vector<std::string_view>& args) {
  TPictureArgs pic;
  std::string file;
  auto err = ParseArgs(args, 1, pic, file, [](std::string_view, std::string_view, std::string&) { return false; });
  if (err) return FailCommand("plot", *err);
  TGridInverter inv;
  if (inv.ReadObjet(file) != 0)
    return FailCommand("plot", "cannot read '" + file + "'" +
                                   (inv.LastReadError.EMessage.empty() ? "" : ": " + inv.LastReadError.EMessage));
  if (!inv.Converter) return FailCommand("plot", "'" + file + "' holds no efficiency model");
  TConvertPlot conv(inv.Converter.get(), false);
  TCurveSetContent content;
  if (!conv.Paint(content)) return FailCommand("plot", "the inverter's efficiency profile cannot be drawn");
  TCurveSetPlot plot(std::move(content));
  return Save("plot", plot, pic);
}

int PlotMeteo(const std::vector<std::string_view>& args) {
  TPictureArgs pic;
  std::string file, var = "GlobHor", step = "hour";
  bool clearSky = false;
  auto err = ParseArgs(args, 1, pic, file, [&](std::string_view a, std::string_view v, std::string& e) {
    if (a == "--var") return var = std::string(v), true;
    if (a == "--step") {
      if (v != "hour" && v != "day" && v != "month") return e = "--step takes hour, day or month", false;
      return step = std::string(v), true;
    }
    if (a == "--clear-sky") {
      if (v != "yes" && v != "no") return e = "--clear-sky takes yes or no", false;
      return clearSky = v == "yes", true;
    }
    return false;
  });
  if (err) return FailCommand("plot", *err);
  const TVarIdent id = StrToVarIdent(var);
  if (id == viNone) return FailCommand("plot", "unknown variable '" + var + "'");
  auto meteo = std::make_unique<TMeteo>();
  if (meteo->ReadObjet(file) != 0)
    return FailCommand("plot", "cannot read '" + file + "'" +
                                   (meteo->LastReadError.EMessage.empty() ? "" : ": " + meteo->LastReadError.EMessage));
  if (!meteo->VarMeteo) return FailCommand("plot", "'" + file + "' holds no hourly data");
  if (!meteo->VarMeteo->VarSimulByIdent(id)) return FailCommand("plot", "'" + file + "' holds no variable " + var);
  // The whole period of the data, one variable on the left axis; irradiance in W/m2 per hour, kWh/m2 per day or
  // month.
  TMeteoPlotParams& p = meteo->PlotParams;
  p.TypeForm = 1;
  p.TypeGraphique = 1;
  p.VarAccDisp = step == "hour" ? vaHour : step == "day" ? vaDay : vaMonth;
  p.VarTypeLeft = VarTypeOf(id);
  p.VarTypeRight = tUnitVarType::vtUndef;
  p.UnitPlot = p.VarTypeLeft == tUnitVarType::vtIrrad ? (step == "hour" ? uiW_m2 : step == "day" ? uikWh_m2_d : uikWh_m2_m)
                                                      : uiNone;
  p.UnitGlob = uikWh_m2;
  p.NVarAff = 1;
  p.VarIDAff[1] = id;
  p.DateDebP = meteo->DateDebF;
  p.DateFinP = meteo->DateFinF;
  TDateAddHours(p.DateFinP, 1);
  p.TypeDate = 1;
  TMeteoPlot plot(*meteo);
  plot.ModeleCCInd = clearSky;
  plot.PrintTitle = true;
  return Save("plot", plot, pic);
}

// The meteo table of one or more variables (comma-separated acronyms) as an image: the first 20 hours or days, or
// the twelve months and the year.
int PlotMeteoTable(const std::vector<std::string_view>& args) {
  TPictureArgs pic;
  pic.Width = 700, pic.Height = 500;
  std::string file, vars = "GlobHor", step = "month";
  auto err = ParseArgs(args, 1, pic, file, [&](std::string_view a, std::string_view v, std::string& e) {
    if (a == "--var") return vars = std::string(v), true;
    if (a == "--step") {
      if (v != "hour" && v != "day" && v != "month") return e = "--step takes hour, day or month", false;
      return step = std::string(v), true;
    }
    return false;
  });
  if (err) return FailCommand("plot", *err);
  auto meteo = std::make_unique<TMeteo>();
  if (meteo->ReadObjet(file) != 0)
    return FailCommand("plot", "cannot read '" + file + "'" +
                                   (meteo->LastReadError.EMessage.empty() ? "" : ": " + meteo->LastReadError.EMessage));
  if (!meteo->VarMeteo) return FailCommand("plot", "'" + file + "' holds no hourly data");
  TMeteoPlotParams& p = meteo->PlotParams;
  p.TypeForm = 1;
  p.VarAccDisp = step == "hour" ? vaHour : step == "day" ? vaDay : vaMonth;
  p.NVarAff = 0;
  size_t from = 0;
  while (from <= vars.size()) {
    const size_t comma = std::min(vars.find(',', from), vars.size());
    const std::string name = vars.substr(from, comma - from);
    from = comma + 1;
    if (name.empty()) continue;
    const TVarIdent id = StrToVarIdent(name);
    if (id == viNone) return FailCommand("plot", "unknown variable '" + name + "'");
    if (!meteo->VarMeteo->VarSimulByIdent(id)) return FailCommand("plot", "'" + file + "' holds no variable " + name);
    if (p.NVarAff >= 8) return FailCommand("plot", "a table shows at most eight variables");
    p.VarIDAff[++p.NVarAff] = id;
  }
  if (p.NVarAff == 0) return FailCommand("plot", "give the variables with --var");
  TMeteoTab table(*meteo, tmForm, pic.Width, pic.Height);
  const tErrorRec e = SaveTablePicture(table, pic.Out, pic.Width, pic.Height, pic.Dpi);
  if (e.HasErrorOrWarning()) return FailCommand("plot", "cannot write '" + pic.Out + "': " + e.EMessage);
  std::cerr << "plot: wrote " << pic.Out << "\n";
  return 0;
}

// A pump's characteristic curves (--kind, default the head against flow at five powers).
int PlotPump(const std::vector<std::string_view>& args) {
  TPictureArgs pic;
  std::string file;
  tPumpPlotType kind = ppPlotH_F_P;
  auto err = ParseArgs(args, 1, pic, file, [&](std::string_view a, std::string_view v, std::string& e) {
    if (a != "--kind") return false;
    kind = PumpPlotTypeOfName(std::string(v));
    if (kind == pplNone || kind == ppPlotF_I_H)
      return e = "--kind takes H_F_P, F_P_H, F_V_H, I_F_V, I_V_H, E_F_H, E_P_H, E_V_H, V_P_H, H_F_P_Data or H_F_P_Test",
             false;
    return true;
  });
  if (err) return FailCommand("plot", *err);
  TPump p;
  if (p.ReadObjet(file) != 0 && !p.isModelValid())
    return FailCommand("plot", "cannot read '" + file + "'" +
                                   (p.LastReadError.EMessage.empty() ? "" : ": " + p.LastReadError.EMessage));
  if (!p.isModelValid()) return FailCommand("plot", "the pump's curves do not make a usable model");
  TPumpPlot pp(p, kind);
  pp.SetParametres();
  pp.SetUnits_Titres();
  const bool curves = pp.SetCurves();
  if (!curves && kind != ppPlotH_F_P_Data && kind != ppPlotH_F_P_Test)
    return FailCommand("plot", "no curve of this kind can be computed for the pump");
  TCurveSetPlot plot(pp.Content());
  return Save("plot", plot, pic);
}

// A user needs' load: its definition (--step profile), or the load over hours, days or months.
int PlotNeeds(const std::vector<std::string_view>& args) {
  TPictureArgs pic;
  std::string file, step = "profile";
  TNeedsPlotSettings set;
  auto err = ParseArgs(args, 1, pic, file, [&](std::string_view a, std::string_view v, std::string& e) {
    if (a == "--step") {
      if (v != "profile" && v != "hour" && v != "day" && v != "month" && v != "probability")
        return e = "--step takes profile, hour, day, month or probability", false;
      return step = std::string(v), true;
    }
    if (a == "--day" || a == "--days") {
      const auto n = ParseIntArg<int>(v);
      if (!n || *n < 1 || *n > 365) return e = std::string(a) + " takes a whole number from 1 to 365", false;
      (a == "--day" ? set.NoJourDeb : set.NJoursPl) = *n;
      return true;
    }
    return false;
  });
  if (err) return FailCommand("plot", *err);
  TUserNeeds u;
  if (u.ReadObjet(file) != 0)
    return FailCommand("plot", "cannot read '" + file + "'" +
                                   (u.LastReadError.EMessage.empty() ? "" : ": " + u.LastReadError.EMessage));
  TCurveSetContent content;
  if (step == "profile") {
    if (u.LoadType == ltHouseHold && u.HouseHoldUses) {
      content = HouseHoldUsesPlotContent(*u.HouseHoldUses);
      content.TitleLines = {u.FullTitleStr()};
    } else {
      content = NeedsProfilePlotContent(u, false);
    }
  } else {
    set.VarDispMin = step == "hour" ? vaHour : step == "day" ? vaDay : step == "month" ? vaMonth : vaNone;
    if (step == "probability") {
      if (u.LoadType != ltProbability) return FailCommand("plot", "'" + file + "' holds no probability profile");
      set.ModeProb = 2;
    }
    content = NeedsLoadPlotContent(u, set);
  }
  if (content.Channels.empty()) return FailCommand("plot", "nothing to draw for this kind of needs");
  TCurveSetPlot plot(std::move(content));
  return Save("plot", plot, pic);
}

// A battery's parameter curves (--kind) or its charge and discharge curves.
int PlotBattery(const std::vector<std::string_view>& args) {
  static const std::pair<const char*, tBattPlotKind> kinds[] = {
      {"voc", bkVoc_SOC},           {"capacity-hours", bkCapa_DischRateH}, {"capacity-current", bkCapa_DischRateA},
      {"capacity-temperature", bkCapa_Temperature}, {"resistance", bkResInt_SOC_EOC}, {"gassing", bkGassing_SOC},
      {"gassing-voltage", bkMaxVGass_Rate},         {"cycles", bkNbCycle_DOD},        {"self-discharge", bkSelfDisch_Temp},
      {"resistance-temperature", bkResInt_Temp},    {"charge-discharge", bkChargeDisch_SOC},
      {"charge", bkChargeVoltage_Ah},               {"discharge", bkDisChargeVoltage_Ah}};
  TPictureArgs pic;
  std::string file;
  tBattPlotKind kind = bkVoc_SOC;
  auto err = ParseArgs(args, 1, pic, file, [&](std::string_view a, std::string_view v, std::string& e) {
    if (a != "--kind") return false;
    for (const auto& [name, k] : kinds)
      if (v == name) return kind = k, true;
    e = "--kind takes voc, capacity-hours, capacity-current, capacity-temperature, resistance, gassing, "
        "gassing-voltage, cycles, self-discharge, resistance-temperature, charge-discharge, charge or discharge";
    return false;
  });
  if (err) return FailCommand("plot", *err);
  TBattery b;
  if (b.ReadObjet(file) != 0)
    return FailCommand("plot", "cannot read '" + file + "'" +
                                   (b.LastReadError.EMessage.empty() ? "" : ": " + b.LastReadError.EMessage));
  if (!(b.CapNomC10 > 0)) return FailCommand("plot", "the battery has no capacity");
  TCurveSetContent content = kind >= bkChargeDisch_SOC
                                 ? BatteryCurvesPlotContent(b, kind, TBattCurvesSettings::Defaults(b))
                                 : BatteryParamsPlotContent(b, kind, TBattParamsPlotOptions{});
  TCurveSetPlot plot(std::move(content));
  return Save("plot", plot, pic);
}

// The module dialog's other plots of a module file (--kind): the model through the datasheet points, the shunt
// law, the temperature coefficients, the open-circuit voltage family, the correction factors, and the stored
// operating or measured points against the model.
int PlotModule(const std::vector<std::string_view>& args) {
  static constexpr std::array<std::string_view, 21> kinds{
      "model-iv",  "model-pv",    "model-relative", "rshunt",    "temperature",   "voc",          "voc-coefficient",
      "pmpp-coefficient", "rs-max", "spectral",     "sandia-am", "sandia-iam",    "cpv-dni",      "cpv-airmass",
      "cpv-temperature",  "operating", "operating-relative", "operating-error", "isc-check", "measured",
      "measured-model"};
  TPictureArgs pic;
  std::string file;
  size_t kind = 0;
  auto err = ParseArgs(args, 1, pic, file, [&](std::string_view a, std::string_view v, std::string& e) {
    if (a != "--kind") return false;
    const auto k = std::find(kinds.begin(), kinds.end(), v);
    if (k == kinds.end())
      return e = "--kind takes model-iv, model-pv, model-relative, rshunt, temperature, voc, voc-coefficient, "
                 "pmpp-coefficient, rs-max, spectral, sandia-am, sandia-iam, cpv-dni, cpv-airmass, cpv-temperature, "
                 "operating, operating-relative, operating-error, isc-check, measured or measured-model",
             false;
    kind = static_cast<size_t>(k - kinds.begin());
    return true;
  });
  if (err) return FailCommand("plot", *err);
  TPVModule mod;
  if (auto e = LoadPVModule(file, mod)) return FailCommand("plot", *e);
  const int n = static_cast<int>(kind);
  TCurveSetContent content;
  if (n <= 2) content = PVModuleModelPlotContent(mod, n == 2 ? 5 : n + 1);
  else if (n == 3) content = PVModuleRShuntPlotContent(mod);
  else if (n == 4) content = PVModuleTempCoeffPlotContent(mod);
  else if (n <= 8) content = PVModuleVcoPlotContent(mod, n - 4);
  else if (n == 9) content = PVModuleSpectralCorrPlotContent(mod);
  else if (n <= 11) content = PVModuleSandiaParamPlotContent(mod, n - 9);
  else if (n <= 14) content = mod.IsConcentrating() ? PVModuleCPVUtilisFactorPlotContent(mod, n - 11) : content;
  else if (n <= 18) content = PVModuleOperPointsPlotContent(mod, n - 14);
  else if (mod.MeasPoints) content = PVModuleMeasPointsPlotContent(*mod.MeasPoints, n == 20);
  if (content.Channels.empty()) return FailCommand("plot", "'" + file + "' holds nothing to draw for --kind " +
                                                               std::string(kinds[kind]));
  TCurveSetPlot plot(std::move(content));
  return Save("plot", plot, pic);
}

}  // namespace

int RunPlot(const std::vector<std::string_view>& args) {
  if (args.empty()) return FailCommand("plot", "give what to plot: iv, module, efficiency, meteo, meteo-table, pump, needs, battery, result, bifacial, shading or layout");
  const std::string_view what = args[0];
  if (what == "iv") return PlotIV(args);
  if (what == "module") return PlotModule(args);
  if (what == "efficiency") return PlotEfficiency(args);
  if (what == "meteo") return PlotMeteo(args);
  if (what == "meteo-table") return PlotMeteoTable(args);
  if (what == "pump") return PlotPump(args);
  if (what == "needs") return PlotNeeds(args);
  if (what == "battery") return PlotBattery(args);
  if (what == "result") return RunPlotResult(args);
  if (what == "bifacial") return RunPlotBifacial(args);
  if (what == "shading") return RunPlotShading(args);
  if (what == "layout") return RunPlotLayout(args);
  return FailCommand("plot", "unknown plot '" + std::string(what) +
                                 "': use iv, module, efficiency, meteo, meteo-table, pump, needs, battery, result, bifacial, shading or layout");
}

int WriteDemoPlots(const std::filesystem::path& dataRO, const std::filesystem::path& metFile,
                   const std::filesystem::path& outDir) {
  const std::string pan = (dataRO / "Demo" / "PVModules" / "Tarvik_TarvikDemo400M.pan").string();
  const std::string ond = (dataRO / "Demo" / "Inverters" / "Generic_Grid_5kW.OND").string();
  const std::string iv = (outDir / "demo_module_iv.png").string();
  const std::string eff = (outDir / "demo_inverter_efficiency.png").string();
  const std::string met = (outDir / "demo_monthly_global.png").string();
  const std::string metTable = (outDir / "demo_monthly_table.png").string();
  const std::string metIn = metFile.string();
  // The pictures' folder is the user's choice: make it when it is not there yet.
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    std::cerr << "demo: cannot create the folder " << outDir.string() << ": " << ec.message() << "\n";
    return 1;
  }
  int rc = RunPlot({"iv", pan, "--out", iv});
  if (rc == 0) rc = RunPlot({"efficiency", ond, "--out", eff});
  if (rc == 0) rc = RunPlot({"meteo", metIn, "--var", "GlobHor", "--step", "month", "--out", met});
  if (rc == 0) rc = RunPlot({"meteo-table", metIn, "--var", "GlobHor,DiffHor,T_Amb", "--step", "month", "--out", metTable});
  if (rc == 0)
    std::cout << "Pictures: " << iv << "\n          " << eff << "\n          " << met << "\n          " << metTable
              << "\n";
  return rc;
}

}  // namespace tarvik::cli
