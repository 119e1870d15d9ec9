#include "mismatch_command.h"

#include <iostream>
#include <optional>
#include <string>

#include "cli_format.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "project_variant.h"
#include "simulation/engine/variant_source.h"
#include "tools/mismatch/mismatch_inputs.h"
#include "util/files/file_utils.h"

namespace tarvik::cli {

namespace {

constexpr std::string_view kMismCmd = "mismatch";

struct TMismArgs {
  std::string Project;
  int Variant = -1;
  int SubArray = 0;  // 0: the array's selected one
  double Glob = 1000;
  std::optional<TMismMode> Distrib;
  std::optional<int> Strings;
  std::optional<double> Width;
  double Sigma = 3.0;
};

// Parses the arguments; an error message, or empty when they are sound.
std::string ParseMismArgs(const std::vector<std::string_view>& args, TMismArgs& b) {
  bool sigmaGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (!name.starts_with("--")) {
      if (!b.Project.empty()) return "only one project file is read";
      b.Project = std::string(name);
      continue;
    }
    if (name != "--variant" && name != "--subarray" && name != "--glob" && name != "--distrib" &&
        name != "--strings" && name != "--width" && name != "--sigma")
      return "unknown option " + std::string(name);
    if (i + 1 >= args.size()) return "missing value after " + std::string(name);
    const std::string_view v = args[++i];
    if (name == "--variant") {
      if (!ParseVariantNumber(v, b.Variant)) return "--variant takes a variant number from 0";
    } else if (name == "--subarray") {
      const std::optional<int> k = ParseIntArg(v);
      if (!k || *k < 1) return "--subarray takes a sub-array number from 1";
      b.SubArray = *k;
    } else if (name == "--glob") {
      const std::optional<double> g = ParseRealArg(v);
      if (!g || *g < 1 || *g > 2000) return "--glob takes an irradiance from 1 to 2000 W/m2";
      b.Glob = *g;
    } else if (name == "--distrib") {
      if (v == "gauss")
        b.Distrib = mmGaussianDistrib;
      else if (v == "square")
        b.Distrib = mmVSquareDistrib;
      else
        return "--distrib takes gauss or square";
    } else if (name == "--strings") {
      const std::optional<int> n = ParseIntArg(v);
      if (!n || *n < 1 || *n > 10000) return "--strings takes a number of strings from 1 to 10000";
      b.Strings = *n;
    } else if (name == "--width") {
      const std::optional<double> w = ParseRealArg(v);
      if (!w || *w < 0 || *w > 50) return "--width takes a width from 0 to 50 % of the string voltage";
      b.Width = *w;
    } else {
      const std::optional<double> s = ParseRealArg(v);
      if (!s || *s <= 0 || *s > 10) return "--sigma takes a truncation above 0 and up to 10 widths";
      b.Sigma = *s;
      sigmaGiven = true;
    }
  }
  if (b.Project.empty()) return "a project file (.PRJ) is needed";
  if (b.Distrib) {
    if (!b.Strings) return "--distrib needs --strings";
    if (!b.Width) return "--distrib needs --width";
    if (sigmaGiven && *b.Distrib != mmGaussianDistrib) return "--sigma belongs to --distrib gauss";
  } else if (b.Strings || b.Width || sigmaGiven) {
    return "--strings, --width and --sigma belong to --distrib";
  }
  return {};
}

}  // namespace

int RunMismatch(const std::vector<std::string_view>& args) {
  TMismArgs a;
  const std::string error = ParseMismArgs(args, a);
  if (!error.empty()) return FailCommand(kMismCmd, error);
  TLoadedVariant loaded;
  if (!LoadProjectVariant(kMismCmd, a.Project, a.Variant, loaded)) return 2;
  const std::string variantName = NomFichSansChemin(loaded.VariantFile);
  TMainArray* array = loaded.Variant->GetMainArray();
  if (array == nullptr || array->NSubArrays() == 0) {
    std::cerr << "mismatch: the variant '" << variantName << "' has no PV array\n";
    return 2;
  }
  const tErrorRec read = ReadArrayComponents(*array, loaded.Project->CheminS);
  if (!read.HasNoErrorOrWarning()) {
    std::cerr << "mismatch: a component of the variant '" << variantName
              << "' cannot be read: " << OneLine(read.EMessage) << '\n';
    return 2;
  }
  const int noSub = a.SubArray > 0 ? a.SubArray : std::max(array->NoSubArrayEff(), 1);
  if (noSub > array->NSubArrays()) {
    std::cerr << "mismatch: the variant '" << variantName << "' has " << array->NSubArrays()
              << " sub-array(s), not " << noSub << '\n';
    return 2;
  }
  const TSubArray& sa = *array->SubArray(noSub);
  if (!sa.PVModule || !sa.PVModule->IsValidModel()) {
    std::cerr << "mismatch: sub-array " << noSub << " of the variant '" << variantName << "' has no PV module\n";
    return 2;
  }
  TMismatchStrings study(array);
  OpenMismatchStudy(study, noSub);
  if (a.Distrib) {
    const double loss = study.GetMismatchLossExt(*a.Distrib, 1, *a.Strings, a.Glob, *a.Width, a.Sigma);
    std::cout << "distrib;strings;width_pct;loss_pct\n"
              << (*a.Distrib == mmGaussianDistrib ? "gauss" : "square") << ';' << *a.Strings << ';'
              << FixedStr(*a.Width, 3) << ';' << FixedStr(loss, 3) << '\n';
    return 0;
  }
  std::cout << "input;strings;r_min_mohm;r_mean_mohm;r_max_mohm;r_parallel_mohm;loss_pct\n";
  for (const TMismInputRow& r : MismatchInputRows(study, a.Glob))
    std::cout << r.Input << ';' << r.Strings << ';' << FixedStr(r.RMin, 1) << ';' << FixedStr(r.RMean, 1) << ';'
              << FixedStr(r.RMax, 1) << ';' << FixedStr(r.RParallel, 1) << ';' << FixedStr(r.LossPct, 3) << '\n';
  return 0;
}

}  // namespace tarvik::cli
