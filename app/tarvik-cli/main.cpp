// tarvik-cli: the headless front end. Every subcommand that prints data prints ';'-separated CSV on standard output;
// messages go to standard error.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <unistd.h>

#include "base/databases/database_list.h"
#include "base/environment/env_manager.h"
#include "base/objects/obj_pv_types.h"
#include "base/objects/sort_object.h"
#include "array_command.h"
#include "sizing_command.h"
#include "mismatch_command.h"
#include "demo_scene.h"
#include "shading_command.h"
#include "import3d_command.h"
#include "component_commands.h"
#include "demo_components.h"
#include "demo_off_grid.h"
#include "demo_project.h"
#include "demo_variant.h"
#include "inverter_commands.h"
#include "pumping_commands.h"
#include "report_command.h"
#include "simulate_command.h"
#include "economics_command.h"
#include "batch_command.h"
#include "ageing_command.h"
#include "circuit_command.h"
#include "batch_merge_command.h"
#include "presize_command.h"
#include "scan_command.h"
#include "command_usage.h"
#include "storage_commands.h"
#include "meteo_commands.h"
#include "meteo_import_command.h"
#include "iam_command.h"
#include "module_shade_command.h"
#include "sheds_bench_command.h"
#include "plot_commands.h"
#include "site/geo_site.h"
#include "site/sun_position.h"
#include "solar_commands.h"
#include "solar_tool_commands.h"
#include "startup.h"
#include "tarvik/build_info.h"
#include "track_commands.h"
#include "util/core/log_echo_hold.h"
#include "util/core/runtime_env.h"

namespace fs = std::filesystem;

namespace {

struct Folders {
  fs::path Program;    // where the program is installed
  fs::path DataRO;     // read-only data: texts, component databases, demo workspace
  fs::path Admin;      // preferences, hidden parameters, logs
  fs::path Workspace;  // root holding the user's data tree
};

// The folders of the environment (TARVIK_HOME, XDG_CONFIG_HOME, the installed or source data); --data DIR replaces
// the read-only data folder by DIR/DataRO.
Folders FindFolders(const std::string& dataOverride) {
  const tarvik::TTarvikFolders t = tarvik::ResolveSystemFolders();
  Folders f;
  f.Program = t.ProgramPath;
  f.DataRO = dataOverride.empty() ? fs::path(t.DataROPath) : fs::path(dataOverride) / "DataRO";
  f.Admin = t.AdminPath;
  f.Workspace = t.DataPath;
  return f;
}

void PrintHelp(std::ostream& out) {
  out << "tarvik-cli " << tarvik::build_info::kVersion << " - headless photovoltaic system design and simulation\n"
      << "\n"
      << "Usage: tarvik-cli [--version | --help] COMMAND [OPTIONS]\n"
      << "\n"
      << "Commands:\n";
  tarvik::cli::PrintCommandList(out);
  out << "\n"
      << "Run tarvik-cli COMMAND --help for the usage of one command.\n"
      << "\n"
      << "Longitudes are east-positive; azimuths are measured from the equator, positive toward the west.\n"
      << "\n"
      << "Data is printed as ';'-separated CSV on standard output; messages go to standard error.\n"
      << "TARVIK_HOME, when set, holds the administration folder and the workspace (for tests and demos).\n";
}

std::string Describe(const fs::path& p) {
  std::error_code ec;
  return p.string() + (fs::exists(p, ec) ? "" : "  (not created yet)");
}

int RunDemo(const std::vector<std::string_view>& args) {
  std::string data, plots;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--data" && i + 1 < args.size()) {
      data = std::string(args[++i]);
    } else if (args[i] == "--plots" && i + 1 < args.size()) {
      plots = std::string(args[++i]);
    } else {
      std::cerr << "demo: unknown option '" << args[i] << "'\n";
      return 2;
    }
  }
  const Folders f = FindFolders(data);
  std::cout << "Tarvik " << tarvik::build_info::kVersion << " (" << tarvik::build_info::kBuildType << " build)\n"
            << "\n"
            << "Folders in use:\n"
            << "  program          " << Describe(f.Program) << "\n"
            << "  read-only data   " << Describe(f.DataRO) << "\n"
            << "  administration   " << Describe(f.Admin) << "\n"
            << "  workspace        " << Describe(f.Workspace) << "\n"
            << "\n";

  const fs::path sitePath = f.DataRO / "Demo" / "Sites" / "Greensboro_USA.SIT";
  tarvik::TGeoSite site;
  const tarvik::tErrorRec err = tarvik::ReadGeoSiteFile(sitePath.string(), site);
  if (err.HasFatalError()) {
    std::cerr << "demo: cannot read the demo site " << sitePath << ": " << err.EMessage << "\n";
    return 1;
  }
  constexpr double kDeg = 180.0 / 3.14159265358979323846;
  char buf[160];
  std::snprintf(buf, sizeof buf, "Demo site: %s, %s  (latitude %.2f, longitude %.2f, altitude %.0f m, UTC%+.1f)\n",
                site.SiteName.c_str(), site.Country.c_str(), site.Latitude * kDeg, site.Longitude * kDeg,
                site.Altitude, site.TimeZone);
  std::cout << buf << "\nmonth;global_kWh_m2;diffuse_kWh_m2;temperature_C;wind_m_s\n";
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int m = 1; m <= 12; ++m) {
    std::snprintf(buf, sizeof buf, "%s;%.1f;%.1f;%.1f;%.1f\n", kMonths[m - 1], site.GlobalM[m] / 3.6,
                  site.DiffusM[m] / 3.6, site.TempM[m], site.VitVentM[m]);
    std::cout << buf;
  }
  std::snprintf(buf, sizeof buf, "Year;%.1f;%.1f;%.1f;%.1f\n", site.GlobalM[13] / 3.6, site.DiffusM[13] / 3.6,
                site.TempM[13], site.VitVentM[13]);
  std::cout << buf;

  // The component and site databases shipped in the read-only data folder.
  tarvik::RuntimeEnv().DataROPath = f.DataRO.string() + "/";
  // Files the demo installs or reads by name belong to its workspace, never to the current folder.
  tarvik::SetObjPVTypeDataRoot(f.Workspace.string());
  std::cout << "\nkind;database;count;first_element\n";
  for (int k = 0; k <= tarvik::pvLast; ++k) {
    const auto kind = static_cast<tarvik::tObjPVType>(k);
    if (!tarvik::CSVDatabaseKinds().Contains(kind)) continue;
    tarvik::TListeObjetsPV list(nullptr, 0, 0, kind);
    list.MessVide = false;
    list.SetMask();
    list.SetListeFromCSV();
    std::string first;
    if (list.fNObjCSV > 0) {
      const tarvik::TSortObject* keys = list.SortObject(1);
      first = !keys->Model.empty() ? keys->Manuf + " " + keys->Model : !keys->Site.empty() ? keys->Site : keys->Comment;
      // Lines of the Sandia database carry their name as the element's name only.
      if (first.empty()) first = list.GetNomFByFileNo(1);
    }
    std::cout << tarvik::ObjPVTypeName(kind) << ";" << tarvik::ObjPVTypeCSVDatabase(kind) << ";" << list.fNObjCSV
              << ";" << first << "\n";
  }

  if (tarvik::cli::PrintDemoComponents(f.DataRO) != 0) return 1;
  if (tarvik::cli::PrintDemoProject(f.DataRO) != 0) return 1;
  if (tarvik::cli::PrintDemoVariantStatus(f.DataRO, f.Workspace) != 0) return 1;

  // Today's sun at the site, in the site's legal (standard) time.
  const auto today = std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  const int y = static_cast<int>(today.year()), mo = static_cast<int>(static_cast<unsigned>(today.month())),
            d = static_cast<int>(static_cast<unsigned>(today.day()));
  tarvik::TSunGeom sun(site.Latitude, site.Longitude, site.TimeZone, site.Altitude, tarvik::kDefaultDate, true);
  sun.SetDateHour(y, mo, d, 12.0);
  const double rise = sun.HSolSunrise + sun.DHLegHSol, set = sun.HSolSunset + sun.DHLegHSol;
  const double noon = 12.0 + sun.DHLegHSol;
  sun.SetDateHour(y, mo, d, noon);
  auto hm = [](double h) {
    const int mins = static_cast<int>(std::lround(h * 60.0));
    char t[8];
    std::snprintf(t, sizeof t, "%02d:%02d", (mins / 60 + 24) % 24, (mins % 60 + 60) % 60);
    return std::string(t);
  };
  std::snprintf(buf, sizeof buf, "\nToday (%04d-%02d-%02d) at the site: sunrise %s, solar noon %s (sun height %.1f deg), "
                "sunset %s\n", y, mo, d, hm(rise).c_str(), hm(noon).c_str(), sun.HSolR * kDeg, hm(set).c_str());
  std::cout << buf;

  // A synthetic hourly year made from the site's monthly values (a fixed seed gives the same year each run), then
  // read back and checked like any meteo file.
  std::cout << "\nSynthetic hourly year of the site (seed 1), its quality check and monthly values:\n";
  std::cout.flush();
  std::error_code ec;
  const fs::path met = fs::temp_directory_path(ec) / ("tarvik_demo_" + std::to_string(::getpid()) + ".MET");
  const std::string siteArg = sitePath.string(), metArg = met.string();
  int rc = tarvik::cli::RunMeteoGen({"--site", siteArg, "--seed", "1", "--out", metArg});
  if (rc == 0) rc = tarvik::cli::RunMeteoCheck({metArg});
  if (rc == 0 && !plots.empty()) {
    std::cout << "\nThe demo's pictures (module I-V curves, inverter efficiency, monthly global of the year):\n";
    std::cout.flush();
    rc = tarvik::cli::WriteDemoPlots(f.DataRO, met, plots);
  }
  fs::remove(met, ec);
  if (rc != 0) return rc;

  // The Greensboro typical year (NREL TMY3) imported into the demo workspace's meteo folder.
  std::cout << "\nImport of the Greensboro TMY3 file into the demo workspace:\n";
  std::cout.flush();
  const std::string tmy3 = (f.DataRO / "Demo" / "Meteo" / "723170TYA.CSV").string();
  const std::string meteoDir = (f.Workspace / "Meteo").string();
  // Under the name the demo project gives its meteo file.
  rc = tarvik::cli::RunMeteoImport({tmy3, "--format", "tmy3", "--out-dir", meteoDir, "--name", "Greensboro_USA_TMY3.MET"});
  if (rc != 0) return rc;
  // The demo variant simulated over the imported year: its yearly balance and loss tree.
  std::cout << "\nSimulation of the demo variant on that year:\n";
  std::cout.flush();
  const std::string prjPath = (f.DataRO / "Demo" / "Projects" / "Greensboro_Demo.PRJ").string();
  rc = plots.empty() ? tarvik::cli::RunSimulate({prjPath, "--losses"})
                     : tarvik::cli::RunSimulate({prjPath, "--losses", "--plots", plots});
  if (rc != 0) return rc;
  rc = tarvik::cli::RunDemoSheds(f.DataRO, f.Workspace);
  if (rc != 0) return rc;
  std::cout << "\nEconomic evaluation of the demo variant:\n";
  std::cout.flush();
  rc = tarvik::cli::RunEconomics({prjPath});
  if (rc != 0) return rc;
  if (!plots.empty()) {
    // The demo variant's PDF report beside the pictures.
    std::cout << "\nReport of the demo variant:\n";
    std::cout.flush();
    const std::string pdf = (fs::path(plots) / "Greensboro_Demo_report.pdf").string();
    rc = tarvik::cli::RunReport({prjPath, "--simulate", "--out", pdf});
    if (rc != 0) return rc;
  }
  // The stand-alone and the pumping demo projects on the same year.
  return tarvik::cli::SimulateOffGridDemos(f.DataRO);
}

// Each distinct line once, in the order they first came, with the count of a line that came again.
void PrintDistinctLines(const std::vector<std::string>& aLines, std::ostream& aOut) {
  std::vector<std::pair<std::string_view, int>> distinct;
  std::unordered_map<std::string_view, size_t> index;
  for (const std::string& line : aLines) {
    const auto [it, added] = index.try_emplace(line, distinct.size());
    if (added) distinct.emplace_back(line, 1);
    else ++distinct[it->second].second;
  }
  for (const auto& [line, count] : distinct) {
    std::string_view text = line;
    if (text.ends_with('\n')) text.remove_suffix(1);
    aOut << text;
    if (count > 1) aOut << " (" << count << " times)";
    aOut << '\n';
  }
}

int RunCommand(std::string_view cmd, const std::vector<std::string_view>& rest) {
  tarvik::cli::SetProgramVersion();
  tarvik::cli::RegisterObjectClasses();
  // Before the texts and parameters are read, for them to land in the room made ready too.
  if (cmd == "simulate") tarvik::cli::PrepareSimulateMemory();
  tarvik::cli::LoadTexts();
  tarvik::cli::LoadHiddenParams();
  tarvik::cli::UseClearSkyDaysCache();
  if (cmd == "demo") return RunDemo(rest);
  if (cmd == "sun") return tarvik::cli::RunSun(rest);
  if (cmd == "meteo-gen") return tarvik::cli::RunMeteoGen(rest);
  if (cmd == "meteo-check") return tarvik::cli::RunMeteoCheck(rest);
  if (cmd == "meteo-import") return tarvik::cli::RunMeteoImport(rest);
  if (cmd == "module") return tarvik::cli::RunModule(rest);
  if (cmd == "module-shade") return tarvik::cli::RunModuleShade(rest);
  if (cmd == "iam") return tarvik::cli::RunIAM(rest);
  if (cmd == "sheds-bench") return tarvik::cli::RunShedsBench(rest);
  if (cmd == "inverter") return tarvik::cli::RunInverter(rest);
  if (cmd == "battery") return tarvik::cli::RunBattery(rest);
  if (cmd == "controller") return tarvik::cli::RunController(rest);
  if (cmd == "pump") return tarvik::cli::RunPump(rest);
  if (cmd == "needs") return tarvik::cli::RunNeeds(rest);
  if (cmd == "transpose") return tarvik::cli::RunTranspose(rest);
  if (cmd == "transpose-month") return tarvik::cli::RunTransposeMonth(rest);
  if (cmd == "sun-path") return tarvik::cli::RunSunPath(rest);
  if (cmd == "plot") return tarvik::cli::RunPlot(rest);
  if (cmd == "track") return tarvik::cli::RunTrack(rest);
  if (cmd == "simulate") return tarvik::cli::RunSimulate(rest);
  if (cmd == "batch") return tarvik::cli::RunBatch(rest);
  if (cmd == "array") return tarvik::cli::RunArray(rest);
  if (cmd == "sizing") return tarvik::cli::RunSizing(rest);
  if (cmd == "mismatch") return tarvik::cli::RunMismatch(rest);
  if (cmd == "economics") return tarvik::cli::RunEconomics(rest);
  if (cmd == "shading") return tarvik::cli::RunShading(rest);
  if (cmd == "import3d") return tarvik::cli::RunImport3D(rest);
  if (cmd == "ageing") return tarvik::cli::RunAgeing(rest);
  if (cmd == "circuit") return tarvik::cli::RunCircuit(rest);
  if (cmd == "batch-merge") return tarvik::cli::RunBatchMerge(rest);
  if (cmd == "presize") return tarvik::cli::RunPresize(rest);
  if (cmd == "scan") return tarvik::cli::RunScan(rest);
  if (cmd == "report") return tarvik::cli::RunReport(rest);
  // Not a command: a hidden switch for the tests of the command boundary.
  if (cmd == "--throw-for-test") throw std::out_of_range("test exception");
  std::cerr << "tarvik-cli: unknown command '" << cmd << "' (see tarvik-cli --help)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintHelp(std::cerr);
    return 2;
  }
  const std::string_view cmd = args.front();
  std::vector<std::string_view> rest(args.begin() + 1, args.end());
  if (cmd == "--version" || cmd == "-V") {
    std::cout << "tarvik-cli " << tarvik::build_info::kVersion << "\n";
    return 0;
  }
  if (cmd == "--help" || cmd == "-h" || cmd == "help") {
    // "help COMMAND": that command's usage.
    const tarvik::cli::TCommandUsage* usage = rest.empty() ? nullptr : tarvik::cli::FindCommandUsage(rest.front());
    if (usage != nullptr) tarvik::cli::PrintCommandUsage(*usage, std::cout);
    else PrintHelp(std::cout);
    return 0;
  }
  // No keep-awake hook here: the command line links no bus library, and a run from a script or a server is kept
  // awake by whoever starts it (systemd-inhibit, a service that does not sleep); the desktop holds the inhibitor.
  // A command's --help (or -h) is answered here, before the command reads its options.
  if (const tarvik::cli::TCommandUsage* usage = tarvik::cli::FindCommandUsage(cmd);
      usage != nullptr && tarvik::cli::AsksForHelp(rest)) {
    tarvik::cli::PrintCommandUsage(*usage, std::cout);
    return 0;
  }
  // Anything a command lets escape (a standard-library exception from deep inside a model) ends it with one clear
  // line and the error exit code, never with an abort.
  try {
    // The readers' and the models' log entries, its worker threads' too, are held while the command runs: a
    // command that fails says why in its own one line, and its readers' entries (each error told again by every
    // enclosing reader) are dropped; a command that succeeds shows each of its warnings once, after its work, with
    // the number of times it came.
    tarvik::TLogEchoHold hold(true);
    const int rc = RunCommand(cmd, rest);
    if (rc == 0) PrintDistinctLines(hold.Lines, std::cerr);
    tarvik::cli::EndProcess(rc);
  } catch (const std::exception& e) {
    std::cerr << "tarvik-cli " << cmd << ": internal error: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "tarvik-cli " << cmd << ": internal error\n";
  }
  return 2;
}
