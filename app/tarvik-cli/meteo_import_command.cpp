#include "meteo_import_command.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "cli_format.h"
#include "meteo/import/import_conf.h"
#include "meteo/meteo.h"
#include "meteo/meteo_sources.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "util/core/error_codes.h"
#include "base/environment/env_manager.h"
#include "util/core/texts.h"
#include "util/files/file_errors.h"
#include "util/files/read_limits.h"
#include "util/text/dates.h"

namespace tarvik::cli {

namespace {
namespace fs = std::filesystem;
using enum tSourceTypeMet;

const std::map<std::string_view, tSourceTypeMet>& FormatNames() {
  static const std::map<std::string_view, tSourceTypeMet> kNames = {
      {"tmy2", stUSTMY2},       {"tmy3", stUSTMY2},        {"epw", stCanEPW},
      {"pvgis", stPVGISweb},    {"nsrdb", stNREL_SAM},     {"sam", stNREL_SAM},
      {"solargis", stSolarGISHour}, {"solargis-month", stSolarGISMonth}, {"vaisala", stVaisala},
      {"solaranywhere", stSolarAnywhere},
      {"meteonorm", stMeteonormFile}, {"standard", stTarvikStd}};
  return kNames;
}

// The format's name as a user knows it: one reader takes both NREL typical years, told apart by the extension
// (.TM2 for TMY2, .CSV for TMY3).
std::string FormatName(tSourceTypeMet aKind, const std::string& aFile) {
  if (aKind != stUSTMY2) return SourceTypeMetToStr(aKind);
  std::string ext = fs::path(aFile).extension().string();
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext == ".TM2" ? "TMY2" : "TMY3";
}

std::string OneField(std::string s) {
  for (char& c : s)
    if (c == '\r' || c == '\n' || c == ';') c = ' ';
  return s;
}

struct TMonthly {
  std::array<double, 14> G{}, D{}, T{}, W{};
  std::array<int, 14> N{}, NT{}, NW{};
  bool HasT = false, HasW = false;
};

// Adds the hours of one .MET file, read back from disk: what the program will use is what is printed.
bool AddFile(const std::string& path, TMonthly& m, std::string& bWhy) {
  auto meteo = std::make_unique<TMeteo>();
  if (meteo->ReadObjet(path) != 0 || !meteo->VarMeteo) {
    bWhy = meteo->LastReadError.EMessage;
    return false;
  }
  TVarSimulList& list = *meteo->VarMeteo;
  TVarSimul* g = list.VarSimulByIdent(viGlobHor);
  TVarSimul* d = list.VarSimulByIdent(viDiffHor);
  TVarSimul* t = list.VarSimulByIdent(viT_Amb);
  TVarSimul* w = list.VarSimulByIdent(viWindVel);
  if (!g) return false;
  m.HasT = m.HasT || t != nullptr;
  m.HasW = m.HasW || w != nullptr;
  TDate date = list.DateBeg;
  for (int h = 1; h <= g->NValHor; ++h, TDateAddHours(date, 1)) {
    const int mo = date.Month;
    if (mo < 1 || mo > 12) continue;
    for (int k : {mo, 13}) {
      m.G[k] += g->ValueN(h, vaHour);
      if (d) m.D[k] += d->ValueN(h, vaHour);
      ++m.N[k];
      if (t) {
        m.T[k] += t->ValueN(h, vaHour);
        ++m.NT[k];
      }
      if (w) {
        m.W[k] += w->ValueN(h, vaHour);
        ++m.NW[k];
      }
    }
  }
  return true;
}

int Fail(const std::string& message, const std::vector<std::string>& written);

// A file of monthly values gives a site only (its hours are to be generated from the months): the chosen year, or
// the average of the years, is written as the site file and printed.
int SolargisMonthly(TMeteoImportConf& conf, const std::string& file, const std::string& outDir,
                    std::optional<int> year, const tErrorRec& header) {
  const bool severalYears = conf.SolarGisYears().size() > 2;
  if (year && !severalYears && *year > 1)
    return Fail("'" + file + "' holds one set of monthly values: --year does not apply", {});
  if (severalYears) {
    const tErrorRec r = conf.SetYear(year.value_or(1));
    if (r.HasFatalError())
      return Fail("'" + file + "': " + OneField(r.EMessage + (r.EContext.empty() ? "" : " (" + r.EContext + ")")), {});
  }
  TGeoSite& site = conf.SiteDlg();
  const std::string siteName = site.NomF.empty() ? site.NomFDefault() : site.NomF;
  const tErrorRec siteRec = WriteGeoSiteFile((fs::path(outDir) / siteName).string(), site);
  if (siteRec.HasFatalError()) return Fail("cannot write the site file: " + siteRec.EMessage, {});
  if (header.HasErrorOrWarning()) std::cerr << "meteo-import: warning: " << OneField(header.EMessage) << "\n";
  constexpr double kDeg = 57.29577951308232;
  std::cout << "format;" << SourceTypeMetToStr(conf.SourceType()) << "\n"
            << "site;" << OneField(site.SiteName) << ";" << FixedStr(site.Latitude * kDeg, 4) << ";"
            << FixedStr(site.Longitude * kDeg, 4) << ";" << FixedStr(site.Altitude, 0) << ";"
            << FixedStr(site.TimeZone, 2) << "\n"
            << "source;" << OneField(site.SourceValM) << "\n"
            << "site file;" << siteName << "\n";
  for (const auto& [text, value] : conf.SolarGisYears())
    if (value > 0) std::cout << "year;" << OneField(text) << "\n";
  // Monthly values only: no hours were read.
  std::cout << "\nmonth;GlobHor;DiffHor;T_Amb;WindVel;hours\n";
  for (int k = 1; k <= 13; ++k)
    std::cout << (k == 13 ? std::string("year") : std::to_string(k)) << ";" << FixedStr(site.GlobalM[k] / 3.6, 2)
              << ";" << (site.isDiffusMDefined() ? FixedStr(site.DiffusM[k] / 3.6, 2) : std::string()) << ";"
              << (site.isTempMDefined() ? FixedStr(site.TempM[k], 2) : std::string()) << ";"
              << (site.GetSiteOption(lgoWindMDef) ? FixedStr(site.VitVentM[k], 2) : std::string()) << ";\n";
  return 0;
}

int Fail(const std::string& message, const std::vector<std::string>& written) {
  // A failed import leaves nothing behind: a partial set of yearly files would look like a complete import.
  std::error_code ec;
  for (const std::string& f : written) fs::remove(f, ec);
  std::cerr << "meteo-import: " << message << "\n";
  return 2;
}
}  // namespace

int RunMeteoImport(const std::vector<std::string_view>& args) {
  std::string file, format = "auto", outDir, target;
  std::optional<double> tz;
  std::optional<int> year;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (a.size() > 2 && a.substr(0, 2) == "--") {
      if (i + 1 >= args.size())
        return FailOptionWithoutValue("meteo-import", a, {"--format", "--out-dir", "--name", "--year", "--tz"});
      const std::string_view v = args[++i];
      if (a == "--format") {
        format = v;
      } else if (a == "--out-dir") {
        outDir = v;
      } else if (a == "--name") {
        target = v;
      } else if (a == "--year") {
        const std::optional<double> y = ParseRealArg(v);
        if (!y || *y != static_cast<int>(*y) || *y < 1 || *y > 2100)
          return FailCommand("meteo-import", "--year takes a year, or 1 for the average of the years");
        year = static_cast<int>(*y);
      } else if (a == "--tz") {
        tz = ParseRealArg(v);
        if (!tz || *tz < -12 || *tz > 14) return FailCommand("meteo-import", "--tz takes hours from -12 to 14");
      } else {
        return FailCommand("meteo-import", "unknown option '" + std::string(a) + "'");
      }
    } else if (file.empty()) {
      file = a;
    } else {
      return FailCommand("meteo-import", "give one meteo file");
    }
  }
  if (file.empty() || outDir.empty()) return FailCommand("meteo-import", "a file and --out-dir are required");
  // A device, a pipe or a file far beyond any meteo source is refused before a byte is read.
  if (const int16_t check = CheckFileToRead(file, rlMeteoImport); check != 0)
    return Fail("'" + file + "': " + FileErrorText(check), {});
  tSourceTypeMet kind = tSourceTypeMet::stNone;
  if (format == "auto") {
    kind = RecognizeMeteoFile(file);
    if (kind == tSourceTypeMet::stNone) return Fail("'" + file + "': the format of this file is not recognised (give --format)", {});
  } else {
    const auto it = FormatNames().find(format);
    if (it == FormatNames().end()) return FailCommand("meteo-import", "unknown format '" + format + "'");
    kind = it->second;
  }
  // The messages of the import are the program's translated texts.
  if (!GlobalTexts) {
    auto texts = std::make_unique<TTexts>();
    if (texts->ReadFile(ResolveSystemFolders().DataROPath + "Texts.csv") == 0) GlobalTexts = std::move(texts);
  }
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (!fs::is_directory(outDir)) return Fail("cannot create the folder '" + outDir + "'", {});
  // A name given replaces the meteo file of that name, never the file imported. It names the meteo file: it ends
  // with .MET, so that the site file, named like it with .SIT, is another file (written over the meteo, it made the
  // import fail and the failure then deleted a site file the folder held).
  if (!target.empty()) {
    if (target.find_first_of("/\\") != std::string::npos)
      return FailCommand("meteo-import", "--name takes a file name without folder ('" + target + "'): the folder is --out-dir");
    const std::optional<std::string> named = OutputFile("meteo-import", (fs::path(outDir) / target).string(), {file}, ".MET");
    if (!named) return 2;
    if (!OutputFile("meteo-import", fs::path(*named).replace_extension(".SIT").string(), {file})) return 2;
  }

  TMeteoImportConf conf;
  conf.OutDir = outDir;
  conf.SetSourceType(kind);
  const tErrorRec header = conf.SetNomFSource(file);
  if (header.HasFatalError())
    return Fail("'" + file + "' cannot be imported: " + OneField(header.EMessage) +
                    (header.IValue > 0 ? " (line " + std::to_string(header.IValue) + ")" : ""),
                {});
  if (tz) conf.SetTimeZone(*tz);
  if (!target.empty()) conf.SetCustomTargetFileName(target);
  if (kind == stSolarGISMonth) return SolargisMonthly(conf, file, outDir, year, header);
  conf.SetDefaultFileNames();
  conf.TransferSiteDlgToSiteMet();
  const tErrorRec data = conf.GenerateMeteo(!target.empty());
  if (data.HasFatalError() || conf.WrittenFiles.empty())
    return Fail("'" + file + "' cannot be imported: " +
                    (data.EMessage.empty() ? std::string("no data read") : OneField(data.EMessage)) +
                    (data.IValue > 0 ? " (line " + std::to_string(data.IValue) + ")" : ""),
                conf.WrittenFiles);

  TGeoSite& site = conf.SiteDlg();
  const std::string siteName = site.NomF.empty() ? site.NomFDefault() : site.NomF;
  const std::string sitePath = (fs::path(outDir) / siteName).string();
  // The site file goes with the meteo files: one this import wrote is removed with them when the import fails.
  std::vector<std::string> written = conf.WrittenFiles;
  if (!fs::exists(sitePath, ec)) written.push_back(sitePath);
  const tErrorRec siteRec = WriteGeoSiteFile(sitePath, site);
  if (siteRec.HasFatalError()) return Fail("cannot write the site file: " + siteRec.EMessage, written);

  TMonthly m;
  for (const std::string& f : conf.WrittenFiles)
    if (std::string why; !AddFile(f, m, why))
      return Fail("cannot read back '" + f + "'" + (why.empty() ? "" : ": " + OneField(why)), written);

  const TMeteo& meteo = conf.Meteo();
  constexpr double kDeg = 57.29577951308232;
  std::cout << "format;" << FormatName(conf.SourceType(), file) << "\n"
            << "site;" << OneField(site.SiteName) << ";" << FixedStr(site.Latitude * kDeg, 4) << ";"
            << FixedStr(site.Longitude * kDeg, 4) << ";" << FixedStr(site.Altitude, 0) << ";"
            << FixedStr(site.TimeZone, 2) << "\n"
            << "source;" << OneField(meteo.SourceM) << ";" << OneField(meteo.TypeM) << "\n"
            << "site file;" << siteName << "\n";
  for (const std::string& f : conf.WrittenFiles) std::cout << "meteo file;" << fs::path(f).filename().string() << "\n";
  if (data.HasErrorOrWarning()) std::cerr << "meteo-import: warning: " << OneField(data.EMessage) << "\n";
  std::cout << "\nmonth;GlobHor;DiffHor;T_Amb;WindVel;hours\n";
  for (int k = 1; k <= 13; ++k) {
    const double years = conf.WrittenFiles.size();
    std::cout << (k == 13 ? std::string("year") : std::to_string(k)) << ";" << FixedStr(m.G[k] / 3.6 / years, 2)
              << ";" << FixedStr(m.D[k] / 3.6 / years, 2) << ";"
              << (m.HasT && m.NT[k] > 0 ? FixedStr(m.T[k] / m.NT[k], 2) : std::string()) << ";"
              << (m.HasW && m.NW[k] > 0 ? FixedStr(m.W[k] / m.NW[k], 2) : std::string()) << ";" << m.N[k] << "\n";
  }
  return 0;
}

}  // namespace tarvik::cli
