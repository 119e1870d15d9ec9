#include "iam_command.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli_format.h"
#include "module_loading.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/iam_year_table.h"
#include "components/pv_module/pv_module.h"
#include "meteo/meteo.h"
#include "util/text/number_format.h"

namespace tarvik::cli {

namespace {
constexpr std::string_view kIAMCmd = "iam";
constexpr double kIAMCmdDeg = 0.017453292519943295;
}  // namespace

int RunIAM(const std::vector<std::string_view>& args) {
  std::string meteoPath, iamPath, modulePath;
  std::optional<double> tilt, azim;
  double b01 = 0.05, b02 = 0.04;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (!name.starts_with("--")) {
      if (!meteoPath.empty()) return FailCommand(kIAMCmd, "only one meteo file is read");
      meteoPath = std::string(name);
      continue;
    }
    if (i + 1 >= args.size()) return FailOptionWithoutValue(kIAMCmd, name, {"--tilt", "--azimuth", "--iam", "--module", "--b0"});
    const std::string_view value = args[++i];
    if (name == "--tilt") {
      tilt = ParseRealArg(value);
      if (!tilt || *tilt < 0 || *tilt > 90) return FailCommand(kIAMCmd, "--tilt takes a plane tilt from 0 to 90 degrees");
    } else if (name == "--azimuth") {
      azim = ParseRealArg(value);
      if (!azim || *azim < -180 || *azim > 180)
        return FailCommand(kIAMCmd, "--azimuth takes a plane azimuth from -180 to 180 degrees");
    } else if (name == "--iam") {
      iamPath = std::string(value);
    } else if (name == "--module") {
      modulePath = std::string(value);
    } else if (name == "--b0") {
      const size_t comma = value.find(',');
      const auto a = ParseRealArg(value.substr(0, comma));
      const auto b = comma == std::string_view::npos ? std::nullopt : ParseRealArg(value.substr(comma + 1));
      if (!a || !b || *a < 0 || *a > 0.5 || *b < 0 || *b > 0.5)
        return FailCommand(kIAMCmd, "--b0 takes two ASHRAE factors from 0 to 0.5: B1,B2");
      b01 = *a;
      b02 = *b;
    } else {
      return FailCommand(kIAMCmd, "unknown option " + std::string(name));
    }
  }
  if (meteoPath.empty()) return FailCommand(kIAMCmd, "a meteo file (.MET) is required");
  if (!tilt || !azim) return FailCommand(kIAMCmd, "--tilt and --azimuth are required");
  if (!iamPath.empty() && !modulePath.empty()) return FailCommand(kIAMCmd, "--iam and --module exclude each other");
  const std::optional<std::string> met = InputFile(kIAMCmd, meteoPath);
  if (!met) return 2;
  std::unique_ptr<TMeteo> meteo;
  if (TMeteo::LoadMeteo(*met, meteo).HasFatalError() || !meteo)
    return FailCommand(kIAMCmd, "'" + *met + "' is not a readable meteo file");

  TIAM iam;
  bool sandia = false;
  TPVModule mod;
  if (!iamPath.empty()) {
    const std::optional<std::string> f = InputFile(kIAMCmd, iamPath);
    if (!f) return 2;
    if (iam.ReadObjet(*f) != 0)
      return FailCommand(kIAMCmd, "'" + *f + "' is not a readable IAM file" +
                                      (iam.LastReadError.EMessage.empty() ? "" : ": " + OneLine(iam.LastReadError.EMessage)));
  } else if (!modulePath.empty()) {
    const std::optional<std::string> f = InputFile(kIAMCmd, modulePath);
    if (!f) return 2;
    if (auto e = LoadPVModule(*f, mod)) return FailCommand(kIAMCmd, *e);
    if (mod.IAM && mod.isIAMExtSpecified()) {
      iam.CopyInst(*mod.IAM);
    } else {
      iam.IAMMode = TIAM::IAMModeDefault(mod.FrontSurface);
      iam.InitProfil();
    }
    sandia = mod.SandiaModelDefined(false);
  } else {
    iam.IAMMode = imDefault;
  }
  if (!iam.IAMProfile) iam.InitProfil();
  const TIAMYearTable t = IAMYearTable(iam, *meteo, *tilt * kIAMCmdDeg, *azim * kIAMCmdDeg, b01, b02, sandia);
  std::cout << "function;iam_60_pct;iam_70_pct;iam_80_pct;loss_global_pct;loss_beam_pct;loss_diffuse_pct;"
               "loss_albedo_pct\n";
  for (int k = 0; k < kIAMYearLines; ++k) {
    const TIAMYearLine& l = t.Lines[static_cast<size_t>(k)];
    std::cout << IAMYearLineIds()[static_cast<size_t>(k)];
    if (!l.Defined) {
      std::cout << ";;;;;;;\n";
      continue;
    }
    for (double v : {l.IAM60, l.IAM70, l.IAM80}) std::cout << ';' << ReStr(v, 0, 1);
    for (double v : {l.LossGlobal, l.LossBeam, l.LossDiffuse, l.LossAlbedo}) std::cout << ';' << ReStr(v, 0, 2);
    std::cout << '\n';
  }
  return 0;
}

}  // namespace tarvik::cli
