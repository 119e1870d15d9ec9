/*
 * Generates a synthetic hourly meteo year from a site's monthly values, and checks an hourly meteo
 * file while listing its monthly figures. Generation goes from the site file through the check of
 * its monthly values and the Markov matrices to the generator, then shifts the dates if another
 * year was asked for and writes the result. The check reads a file, prints the verdict of the
 * quality tests, then condenses four variables into twelve months and a year. Each command returns
 * at its first failure, and generation writes its file only as the last step.
 */
#include "meteo_commands.h"

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "base/environment/env_manager.h"
#include "cli_format.h"
#include "meteo/markov_kt.h"
#include "meteo/meteo.h"
#include "meteo/meteo_check.h"
#include "meteo/outside_generator.h"
#include "meteo/synth_generator.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "util/core/runtime_env.h"
#include "util/text/dates.h"

namespace tarvik::cli {

namespace {

namespace fs = std::filesystem;



// A text on one CSV field: line breaks and separators become blanks.
std::string OneField(std::string s) {
  for (char& c : s)
    if (c == '\r' || c == '\n' || c == ';') c = ' ';
  return s;
}


// Every fourth year is leap except centuries not divisible by 400: 2000 is leap, 1900 is not.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The Markov matrices: those of the environment's read-only data folder, else of the folders found from the
// program's place (a program run from its build folder reads the source tree's data).
const TMarkovKtLibrary* MarkovLibrary(std::string& error) {
  if (!RuntimeEnv().DataROPath.empty() && DefaultMarkovKt().IsLoaded()) return &DefaultMarkovKt();
  // Being static, the library outlives the call, so the returned pointer stays valid and a later
  // call reuses the loaded matrices.
  static TMarkovKtLibrary lib;
  if (lib.IsLoaded()) return &lib;
  const std::string path = ResolveSystemFolders().DataROPath + std::string(kMarkovKtFileName);
  const tErrorRec rec = lib.LoadFromFile(path);
  // On failure the caller gets null, with the reason in the error text.
  if (rec.NotEmpty()) {
    error = "cannot read the Markov matrices '" + path + "'";
    return nullptr;
  }
  return &lib;
}

// Moves the dates of a generated year to another non-leap year (the hours stay where they are).
void MoveToYear(TMeteo& meteo, int fullYear) {
  // Dates store the year in two digits, so 2023 becomes 23. The range 1961 to 2059 that --year
  // accepts gives each year its own two digits.
  const auto y = static_cast<uint8_t>(fullYear % 100);
  meteo.DateDebF.Year = meteo.DateFinF.Year = y;
  // The file, the variable list and each variable carry their own dates, so all three levels must
  // change together. Without hourly data only the file's dates exist.
  if (!meteo.VarMeteo) return;
  meteo.VarMeteo->DateBeg.Year = meteo.VarMeteo->DateEnd.Year = y;
  for (TVarSimul* v : *meteo.VarMeteo) {
    v->DateDebut.Year = y;
    v->DateFin.Year = y;
  }
}

struct TMonthSums {
  // Indexes 1 to 12 are the calendar months and 13 is the year; index 0 stays unused.
  std::array<double, 14> Sum{};
  std::array<int, 14> N{};
  bool Present = false;  // the file holds the variable
};

// Monthly sums (irradiation, MJ/m2) or means of a variable's hourly values by calendar month; 13 is the year.
TMonthSums MonthlyOf(const TVarSimulList& list, TVarIdent id, bool mean) {
  TMonthSums r;
  TVarSimul* v = list.VarSimulByIdent(id);
  // A missing variable returns zero sums with Present false, which lets the caller tell it from a
  // real zero.
  if (!v) return r;
  r.Present = true;
  TDate d = list.DateBeg;
  // Hourly values count from 1. The date advances in the loop header, so skipped values still move
  // it on and later ones keep their month.
  for (int n = 1; n <= v->NValHor; ++n, TDateAddHours(d, 1)) {
    const double x = v->ValueN(n, vaHour);
    // The negated comparison skips NaN along with values of -98.9 or less. The month test keeps
    // the index within 1 to 12, away from the yearly slot.
    if (!(x > -98.9) || d.Month < 1 || d.Month > 12) continue;
    r.Sum[d.Month] += x;
    ++r.N[d.Month];
    r.Sum[13] += x;
    ++r.N[13];
  }
  // A mean divides by the values actually counted, and a month without one gives 0. The yearly
  // mean comes from all hours, not from the twelve monthly means.
  if (mean)
    for (int m = 1; m <= 13; ++m) r.Sum[m] = r.N[m] > 0 ? r.Sum[m] / r.N[m] : 0.0;
  return r;
}

}  // namespace

int RunMeteoGen(const std::vector<std::string_view>& args) {
  std::string sitePath, outPath;
  int fullYear = 1990;
  std::optional<uint64_t> seed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    // All options take a value, so the arguments are read in pairs and a lone last name is an
    // error.
    if (i + 1 >= args.size())
      return FailOptionWithoutValue("meteo-gen", name, {"--site", "--out", "--year", "--seed"});
    const std::string_view value = args[++i];
    if (name == "--site") {
      sitePath = value;
    } else if (name == "--out") {
      outPath = value;
    } else if (name == "--year") {
      auto y = ParseIntArg<int>(value);
      if (!y || *y < 1961 || *y > 2059) return FailCommand("meteo-gen", "--year takes a year from 1961 to 2059");
      // The generated year has 8760 hours, so a leap year would lack a day.
      if (IsLeap(*y)) return FailCommand("meteo-gen", "a synthetic year has 365 days: choose a year that is not leap");
      fullYear = *y;
    } else if (name == "--seed") {
      auto s = ParseIntArg<uint64_t>(value);
      if (!s) return FailCommand("meteo-gen", "--seed takes a whole number from 0 to 18446744073709551615");
      seed = *s;
    } else {
      return FailCommand("meteo-gen", "unknown option '" + std::string(name) + "'");
    }
  }
  if (sitePath.empty() || outPath.empty()) return FailCommand("meteo-gen", "--site and --out are required");
  // The output path is checked against the site file before anything is read or generated.
  if (!OutputFile("meteo-gen", outPath, {sitePath})) return 2;

  TGeoSite site;
  const std::optional<std::string> siteFile = InputFile("meteo-gen", sitePath);
  if (!siteFile) return 2;
  const tErrorRec readRec = ReadGeoSiteFile(*siteFile, site);
  // A file that reads without a fatal error must still describe a valid site.
  if (readRec.HasFatalError() || !site.IsValid())
    return FailCommand("meteo-gen", "cannot read the site file '" + sitePath + "'" +
                                 (readRec.EMessage.empty() ? "" : ": " + readRec.EMessage));
  const tErrorRec monthly = site.VerifMonthlyValues((1 << 8) | (1 << 10) | (1 << 16) | (1 << 18));
  // Stricter than the reading above: even a warning on the monthly values stops the generation.
  if (monthly.HasErrorOrWarning())
    return FailCommand("meteo-gen", "the site's monthly values cannot drive a generation" +
                                 (monthly.EMessage.empty() ? std::string() : ": " + monthly.EMessage));
  std::string error;
  const TMarkovKtLibrary* lib = MarkovLibrary(error);
  if (!lib) return FailCommand("meteo-gen", error);

  TGenerSynthe gen;
  gen.InitInst(&site);
  gen.SetMarkovLibrary(lib);
  // The seed is set only when given, so seed 0 is a real choice and differs from leaving the
  // option out.
  if (seed) gen.SetRandomSeed(*seed);
  std::unique_ptr<TMeteo> meteo = CreateSynthMeteo(gen);
  if (!GenerFichierAnnuelMeteo(gen, *meteo, TGenerSynthe::kOptKt | TGenerSynthe::kOptWrite | TGenerSynthe::kOptTemper))
    return FailCommand("meteo-gen", "the generation failed");
  // The generated dates are taken to be in 1990, the default, so only another year needs the
  // shift.
  if (fullYear != 1990) MoveToYear(*meteo, fullYear);

  const fs::path out(outPath);
  // A bare file name has no parent path, and the current folder is then passed as ".".
  const std::string folder = out.has_parent_path() ? out.parent_path().string() : std::string(".");
  const tErrorRec writeRec = meteo->WriteObj(out.filename().string(), folder);
  if (writeRec.HasFatalError())
    return FailCommand("meteo-gen", "cannot write '" + outPath + "'" +
                                 (writeRec.EMessage.empty() ? "" : ": " + writeRec.EMessage));
  std::cerr << "meteo-gen: " << outPath << " written, 8760 hours of " << fullYear << "\n";
  return 0;
}

int RunMeteoCheck(const std::vector<std::string_view>& args) {
  if (args.size() != 1) return FailCommand("meteo-check", "give one meteo file");
  const std::string path(args[0]);
  const std::optional<std::string> resolved = InputFile("meteo-check", path);
  if (!resolved) return 2;
  auto meteo = std::make_unique<TMeteo>();
  if (meteo->ReadObjet(*resolved) != 0)
    return FailCommand("meteo-check", "cannot read '" + path + "'" +
                                   (meteo->LastReadError.EMessage.empty() ? "" : ": " + meteo->LastReadError.EMessage));
  // A file can be read correctly and still lack the hourly list that everything below depends on.
  if (!meteo->VarMeteo) return FailCommand("meteo-check", "'" + path + "' holds no hourly data");

  TMeteoCheckFindings findings;
  const tErrorRec rec = VerifMeteoFindings(*meteo, -1, 0, false, 0, findings);
  std::cout << "check;severity;code;test;message\n";
  std::cout << "check;" << (rec.IsEmpty() ? std::string("None") : SeverityName(rec.GetSeverity())) << ";"
            << ErrorCodeName(rec.ErrCode, true) << ";" << findings.DecidingTest << ";" << OneField(rec.EMessage) << "\n";
  // This row appears only when the time shift could be judged, so a reader of the output must not
  // count on it.
  if (findings.TimeShiftJudged)
    std::cout << "timeshift;" << findings.TimeShiftEff << ";discordant months;" << findings.NDiscordantMonths << "\n";

  const TVarSimulList& list = *meteo->VarMeteo;
  // Irradiation is summed over the month, while temperature and wind speed are averaged.
  const TMonthSums g = MonthlyOf(list, viGlobHor, false), d = MonthlyOf(list, viDiffHor, false);
  const TMonthSums t = MonthlyOf(list, viT_Amb, true), w = MonthlyOf(list, viWindVel, true);
  std::cout << "month;GlobHor kWh/m2;DiffHor kWh/m2;T_Amb C;WindVel m/s;hours\n";
  for (int m = 1; m <= 13; ++m) {
    // A variable the file does not hold gives empty fields, not zeros.
    const auto field = [m](const TMonthSums& x, double scale) {
      return x.Present ? FixedStr(x.Sum[m] * scale, 2) : std::string();
    };
    // Dividing by 3.6 turns MJ/m2 into kWh/m2: 540 becomes 150.00. The hours column counts the
    // values kept for global irradiation, not those of the other variables.
    std::cout << (m == 13 ? std::string("year") : std::to_string(m)) << ";" << field(g, 1 / 3.6) << ";"
              << field(d, 1 / 3.6) << ";" << field(t, 1) << ";" << field(w, 1) << ";" << g.N[m] << "\n";
  }
  // The table is printed whatever the verdict. A fatal finding gives 1, apart from the 2 of an
  // input that cannot be used, and warnings still give 0.
  return rec.HasFatalError() ? 1 : 0;
}

}  // namespace tarvik::cli
