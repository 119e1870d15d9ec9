/*
 * Sizes a PV system of one of three kinds, grid, standalone or pumping, from command-line options,
 * and prints semicolon-separated tables to standard output. The first argument picks the kind; its
 * function parses the options, checks the report path, range-checks the numbers, reads the site,
 * and only then computes. Option values travel as text in one map and move into a model object,
 * which the sizing calls change in place and the tables and the report then read. So the order
 * matters: inputs go into the model before the compute calls, and results are read after them. A
 * non-zero return code means a message has been given, and bad input ends the run before any table
 * is printed.
 */
#include "presize_command.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "cli_format.h"
#include "project/needs/user_needs.h"
#include "report/document/print.h"
#include "report/objects/object_print.h"
#include "report/pdf/report_pdf.h"
#include "site/geo_site.h"
#include "tools/presizing/dimens_grid.h"
#include "tools/presizing/dimens_isole.h"
#include "tools/presizing/dimens_pump.h"
#include "tools/presizing/presizing_economics.h"
#include "tools/presizing/presizing_runs.h"
#include "util/text/dates.h"

namespace tarvik::cli {

namespace {
constexpr std::string_view kCmd = "presize";
constexpr double kPresizeDegToRad = 3.14159265358979323846 / 180.0;
// Bar per metre of water.
constexpr double kPresizeBarPerMetre = 0.0980665;

// Also called with 13, the year row, where the result divides that row's totals into daily means.
int PresizeDaysOfMonth(int m) { return PresizeMonthDays(m); }

// Row 13 stands for the whole year in the tables, after the twelve months.
std::string PresizeRow(int m) { return m == 13 ? std::string("year") : std::to_string(m); }

// Gives the 1-based position of v in the list, so the order of the names is the code that gets
// stored: "poly" in {"mono", "poly", "thin"} gives 2. The match is exact, case included, and an
// unknown word gives an empty optional.
std::optional<uint8_t> PresizeChoice(std::string_view v, std::initializer_list<std::string_view> names) {
  uint8_t k = 1;
  for (std::string_view n : names) {
    if (v == n) return k;
    ++k;
  }
  return std::nullopt;
}

// The options of one kind, each once, each with its value.
struct TPresizeArgs {
  // The transparent comparator lets find and contains take a string_view or a literal without
  // building a string first.
  std::map<std::string, std::string, std::less<>> Values;
};

// Fills the map from name and value pairs and stops at the first error. Scanning starts at 1
// because args[0] is the system kind, which is used only in the error text. An option that belongs
// to another kind is refused here, since the allowed list is given per kind.
int PresizeParse(const std::vector<std::string_view>& args, std::initializer_list<std::string_view> allowed,
                 TPresizeArgs& bOut) {
  const std::set<std::string_view> known(allowed);
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (!name.starts_with("--")) return FailCommand(kCmd, "unexpected argument '" + std::string(name) + "'");
    if (!known.contains(name))
      return FailCommand(kCmd, "unknown option " + std::string(name) + " for the " + std::string(args[0]) + " pre-sizing");
    // The word after an option is its value whatever it looks like, so "--azimuth -30" works with
    // its leading minus.
    if (i + 1 >= args.size()) return FailOptionWithoutValue(kCmd, name, allowed);
    if (bOut.Values.contains(name)) return FailCommand(kCmd, std::string(name) + " is given twice");
    // The increment steps over the value: with the name at 1 and the value at 2, the loop goes on
    // at 3.
    bOut.Values.emplace(std::string(name), std::string(args[++i]));
  }
  return 0;
}

// A real option within [lo, hi]; an empty optional when absent; false (message printed) when wrong.
bool PresizeReal(const TPresizeArgs& a, std::string_view name, double lo, double hi, const std::string& what,
                 std::optional<double>& out) {
  const auto it = a.Values.find(name);
  // Absence is no error here and out stays empty; callers that require the option test the
  // optional themselves.
  if (it == a.Values.end()) return true;
  const auto v = ParseRealArg(it->second);
  // The emptiness test must come first, as the others dereference v. The finite test is needed for
  // NaN, which would pass both range comparisons.
  if (!v || !std::isfinite(*v) || *v < lo || *v > hi) {
    FailCommand(kCmd, std::string(name) + " takes " + what);
    return false;
  }
  out = *v;
  return true;
}

// The site and the plane shared by the three kinds; 0 when read, else the exit code.
int PresizeSiteAndPlane(const TPresizeArgs& a, TGeoSite& bSite, TOrientParams& bPlane) {
  // Wrong values are reported before missing ones: a tilt of 95 gives the range message even when
  // --site is absent.
  std::optional<double> tilt, azimuth;
  if (!PresizeReal(a, "--tilt", 0, 90, "a plane tilt from 0 to 90 degrees", tilt)) return 2;
  if (!PresizeReal(a, "--azimuth", -180, 180, "an azimuth from -180 to 180 degrees (0 toward the equator)", azimuth))
    return 2;
  const auto site = a.Values.find("--site");
  if (site == a.Values.end() || !tilt || !azimuth) return FailCommand(kCmd, "--site, --tilt and --azimuth are required");
  const std::optional<std::string> siteFile = InputFile(kCmd, site->second);
  if (!siteFile) return 2;
  const tErrorRec readRec = ReadGeoSiteFile(*siteFile, bSite);
  // The site must both read without a fatal error and pass its own validity test; the reader's
  // message is appended only when there is one.
  if (readRec.HasFatalError() || !bSite.IsValid())
    return FailCommand(kCmd, "cannot read the site file '" + site->second + "'" +
                                 (readRec.EMessage.empty() ? "" : ": " + OneLine(readRec.EMessage)));
  // The negated comparison refuses zero, negative and NaN values alike. One such month is enough
  // to stop, and the message names the first.
  for (int m = 1; m <= 12; ++m)
    if (!(bSite.GetGlobalM(m) > 0))
      return FailCommand(kCmd, "the site '" + site->second + "' has no monthly global irradiation for month " +
                                   std::to_string(m));
  // The options are in degrees and the model takes radians: 30 degrees becomes about 0.5236. The
  // plain and the Inst fields get the same value, so they must be changed together.
  bPlane.Tilt = bPlane.InstTilt = *tilt * kPresizeDegToRad;
  bPlane.Azim = bPlane.InstAzim = *azimuth * kPresizeDegToRad;
  return 0;
}

void PresizeCostLines(const TPresizingCosts& c) {
  std::cout << "investment;" << FixedStr(c.Investment, 0) << ";currency\n";
  std::cout << "yearly_cost;" << FixedStr(c.YearlyCost, 0) << ";currency/year\n";
}

// --report FILE.pdf checked by the writers' rule before anything is computed; aTarget empty without --report.
int PresizeReportTarget(const TPresizeArgs& a, std::filesystem::path& bTarget) {
  // Called before the sizing, so a refused path costs no computation. Without the option the
  // target stays empty, which PresizeWriteReport takes as nothing to write.
  const auto it = a.Values.find("--report");
  if (it == a.Values.end()) return 0;
  // Every file named by the options (the site, the needs) is read: the report replaces none of them.
  std::vector<std::string> inputs;
  // Values of all other options go in, numbers too ("30" from --tilt 30), so a new option that
  // names an input file is covered without a change here.
  for (const auto& [name, value] : a.Values)
    if (name != "--report") inputs.push_back(value);
  const std::optional<std::string> checked = OutputFile(kCmd, it->second, inputs, ".pdf");
  if (!checked) return 2;
  bTarget = *checked;
  return 0;
}

// The model's report as the command computed it.
int PresizeWriteReport(TObjPV& aModel, const std::filesystem::path& aTarget) {
  // Runs last, when the tables are already on standard output, so a failed write changes the exit
  // code but not the printed results.
  if (aTarget.empty()) return 0;
  // This function owns the printable while print gets only a raw pointer, so it has to live until
  // WriteReportPdf has returned.
  std::unique_ptr<IPrintable> printable = MakePresizingPrint(aModel, false);
  // The file name without folder and extension names the print: "out/roof.pdf" gives "roof".
  const std::string name = aTarget.stem().string();
  TPrint print(name, name);
  print.SetPrintObject(printable.get());
  const TReportPdfResult r = WriteReportPdf(print, aTarget.string());
  if (!r.Ok) return FailCommand(kCmd, r.Why);
  // Warnings go to the error stream, which keeps the tables clean to parse, and they leave the
  // exit code at 0.
  for (const std::string& w : print.Warnings) std::cerr << "presize: " << OneLine(w) << '\n';
  return 0;
}

// Sizes a grid system from one given quantity, power, area or energy, then prints all three from
// the model.
int RunPresizeGrid(const std::vector<std::string_view>& args) {
  TPresizeArgs a;
  if (const int rc = PresizeParse(args, {"--site", "--tilt", "--azimuth", "--pnom", "--area", "--energy", "--technology",
                                         "--mounting", "--ventilation", "--report"},
                                  a);
      rc != 0)
    return rc;
  std::filesystem::path report;
  if (const int rc = PresizeReportTarget(a, report); rc != 0) return rc;
  TDimensGrid g;
  std::optional<double> pnom, area, energy;
  // The chain stops at the first wrong option, so one message is printed, and PresizeReal has
  // already printed it.
  if (!PresizeReal(a, "--pnom", 0.1, 1e6, "a nominal power from 0.1 to 1e6 kWp", pnom) ||
      !PresizeReal(a, "--area", 1, 1e7, "an active area from 1 to 1e7 m2", area) ||
      !PresizeReal(a, "--energy", 0.1, 1e6, "a yearly energy from 0.1 to 1e6 MWh", energy))
    return 2;
  // Ties each word option to the model field that takes its code. The codes follow the order of
  // the words, from 1, so reordering a list changes what is stored in g.
  struct {
    const char* name;
    std::initializer_list<std::string_view> choices;
    uint8_t* field;
    const char* text;
  } const choices[] = {
      {"--technology", {"mono", "poly", "thin"}, &g.Technology, "--technology takes mono, poly or thin"},
      {"--mounting", {"roof", "facade", "ground"}, &g.Mounting, "--mounting takes roof, facade or ground"},
      {"--ventilation", {"free", "ventilated", "none"}, &g.Ventilation, "--ventilation takes free, ventilated or none"},
  };
  for (const auto& ch : choices) {
    const auto it = a.Values.find(ch.name);
    // An option not given leaves the model's own default in the field.
    if (it == a.Values.end()) continue;
    const auto c = PresizeChoice(it->second, ch.choices);
    if (!c) return FailCommand(kCmd, ch.text);
    *ch.field = *c;
  }
  if (const int rc = PresizeSiteAndPlane(a, g.Site, g.Meteo.OrientParams()); rc != 0) return rc;
  // Counts the given sizes and accepts exactly one; none, or two such as --pnom with --area, is
  // refused.
  if (static_cast<int>(pnom.has_value()) + static_cast<int>(area.has_value()) + static_cast<int>(energy.has_value()) != 1)
    return FailCommand(kCmd, "give one of --pnom KWP, --area M2 or --energy MWH");
  // TypeSpec tells the model which of the three quantities is the input: 2 for power, 1 for area,
  // 3 for energy. The comma keeps both assignments under the if.
  if (pnom) g.TypeSpec = 2, g.ArrayPNom = *pnom;
  if (area) g.TypeSpec = 1, g.SurfActive = *area;
  if (energy) g.TypeSpec = 3, g.AnnualYield = *energy;
  // Has to run before the costs, the month rows and the size lines, which all read g.
  PresizeGridCompute(g);
  const TPresizingCosts cost = CalculEconomiqueGrid(g);
  // The result page's table: daily means in kWh/m² and kWh, the month's output in kWh.
  std::cout << "month;GlobHor_kWh_m2_d;GlobPlane_kWh_m2_d;EOut_kWh_d;EOut_kWh\n";
  for (int m = 1; m <= 13; ++m) {
    const TPresizeGridMonth row = PresizeGridMonth(g, m);
    std::cout << PresizeRow(m) << ';' << FixedStr(row.GlobHor, 2) << ';' << FixedStr(row.GlobPlane, 2) << ';'
              << FixedStr(row.OutDay, 2) << ';' << FixedStr(row.Out, 0) << '\n';
  }
  std::cout << "\nsize;value;unit\n";
  std::cout << "area;" << FixedStr(g.SurfActive, 1) << ";m2\n";
  std::cout << "pnom;" << FixedStr(g.ArrayPNom, 3) << ";kWp\n";
  std::cout << "energy;" << FixedStr(g.AnnualYield, 3) << ";MWh\n";
  std::cout << "specific_yield;" << FixedStr(g.SpecificYield(), 0) << ";kWh/kWp\n";
  // When the cost calculation reports an error its lines are left out, and the sizing is still
  // printed with exit code 0.
  if (cost.Error.empty()) {
    PresizeCostLines(cost);
    std::cout << "energy_cost;" << FixedStr(cost.EnergyCost, 2) << ";currency/kWh\n";
  }
  return PresizeWriteReport(g, report);
}

// The household's uses of a needs file: appliances as they are, any other load as a flat load per month.
int PresizeReadUses(const std::string& aArg, THouseHoldUses& bUses, int aSgnLat) {
  const std::optional<std::string> file = InputFile(kCmd, aArg);
  if (!file) return 2;
  TUserNeeds needs;
  // Both the return value and the fatal-error flag are tested, so either one is enough to refuse
  // the file.
  if (needs.ReadObjet(*file) != 0 || needs.LastReadError.HasFatalError())
    return FailCommand(kCmd, "cannot read the needs file '" + aArg + "'" +
                                 (needs.LastReadError.EMessage.empty() ? "" : ": " + OneLine(needs.LastReadError.EMessage)));
  // Unlimited loads and the two water kinds are turned away before anything is converted to
  // household uses.
  if (needs.LoadType == ltUnlimited || needs.LoadType == ltWaterNeeds || needs.LoadType == ltWaterHead)
    return FailCommand(kCmd, "the needs file '" + aArg + "' holds no electrical consumption of a stand-alone system");
  // Must come before the copy below, which takes the uses as they stand at that moment.
  needs.LoadUtilDomJour();
  bUses.CopyInst(needs.HouseHoldUses.get());
  // Set after the copy, so that the hemisphere of the chosen site holds whatever the copied uses
  // carried.
  bUses.SgnLat = aSgnLat;
  // Also refuses a NaN total, which a plain "<= 0" test would let through.
  if (!(bUses.ValeurAn(true) > 0)) return FailCommand(kCmd, "the needs file '" + aArg + "' gives no consumption");
  return 0;
}

// Finds the array power for a required autonomy and loss-of-load probability, and with --years
// also the spread of that power.
int RunPresizeStandalone(const std::vector<std::string_view>& args) {
  TPresizeArgs a;
  if (const int rc = PresizeParse(args, {"--site", "--tilt", "--azimuth", "--needs", "--autonomy", "--plol",
                                         "--voltage", "--seed", "--years", "--report"},
                                  a);
      rc != 0)
    return rc;
  std::filesystem::path report;
  if (const int rc = PresizeReportTarget(a, report); rc != 0) return rc;
  TDimensIsole m;
  std::optional<double> autonomy, plol, voltage, seed, years;
  // The limit for --years comes from the model, but the messages here and below spell out 1000; a
  // change of the constant needs both texts changed.
  if (!PresizeReal(a, "--autonomy", 0.5, 30, "days of autonomy from 0.5 to 30", autonomy) ||
      !PresizeReal(a, "--plol", 0, 50, "a loss-of-load probability from 0 to 50 %", plol) ||
      !PresizeReal(a, "--voltage", 6, 1000, "a battery voltage from 6 to 1000 V", voltage) ||
      !PresizeReal(a, "--seed", 0, 4294967295.0, "a whole number from 0 to 4294967295", seed) ||
      !PresizeReal(a, "--years", 1, TDimensIsole::kMaxYearsPerCall, "a number of random years from 1 to 1000", years))
    return 2;
  // The options are read as reals, so whole numbers need this extra test: 12.5 is in range but
  // refused. Values up to 4294967295 are exact in a double, so the later cast loses nothing.
  if (seed && *seed != std::floor(*seed)) return FailCommand(kCmd, "--seed takes a whole number from 0 to 4294967295");
  if (years && *years != std::floor(*years)) return FailCommand(kCmd, "--years takes a whole number from 1 to 1000");
  if (const int rc = PresizeSiteAndPlane(a, m.Site, m.Meteo.OrientParams()); rc != 0) return rc;
  const auto needs = a.Values.find("--needs");
  if (needs == a.Values.end() || !autonomy || !plol)
    return FailCommand(kCmd, "the stand-alone pre-sizing needs --needs FILE.LOD, --autonomy DAYS and --plol PCT");
  // Follows the reading of the site because it needs the latitude; the equator itself counts as
  // north, +1.
  if (const int rc = PresizeReadUses(needs->second, *m.HouseHoldUses(), m.Site.Latitude < 0 ? -1 : 1); rc != 0)
    return rc;
  m.NJourStock = *autonomy;
  m.RequiredLOL = *plol;
  // 0 marks a voltage not given; it can't be confused with a user's value, as the option starts at
  // 6.
  m.UBatterie = voltage.value_or(0);
  // Set before the model is opened, since the year of days is built there; without --seed the
  // model keeps its own.
  if (seed) m.RandomSeed = static_cast<uint64_t>(*seed);
  // Monthly meteo, the year of days, the needs, the battery, then the power: as the result page.
  PresizeStandaloneOpen(m);
  // This one power feeds the loss-of-load figure, the costs and the pnom line, so they all
  // describe the same system.
  const double p = PresizeStandaloneRefresh(m, false);
  const double lol = m.CalculPLOL_PC(p);
  const TPresizingCosts cost = CalculEconomiqueIsole(m, p);
  // The spread of the required power over more random years (the table stays that of the first year).
  TDimensIsole spread;
  // The random years run on a copy taken after the sizing, so their results can't alter the tables
  // printed from m.
  if (years) {
    spread.CopyInst(m);
    spread.CalculPNomPVYears(static_cast<int>(*years));
  }
  std::cout << "month;Incident_kWh_m2_d;PVavailable_kWh;Needs_kWh;Excess_kWh;Missing_kWh;SOC_pct;LOL_pct;Fuel_l\n";
  for (int k = 1; k <= 13; ++k) {
    // The monthly arrays are read at 1 to 12, with the year at 13; index 0 is not used here.
    const size_t i = static_cast<size_t>(k);
    const double days = PresizeDaysOfMonth(k);
    // A missing energy of 360 MJ with an efficiency of 0.25 gives 360 / 9 = 40 litres. An
    // efficiency of zero prints 0 instead of dividing by it.
    const double fuel = m.GenerEffic > 0 ? m.ELossLoad[i] / (m.GenerEffic * 36) : 0.0;
    // Energies are held in MJ, and 3.6 MJ make 1 kWh. Only the incident column is a daily mean:
    // 334.8 in January gives 334.8 / 3.6 / 31 = 3.00. TLossLoad counts days here, so 3.1 of 31
    // days prints as 10.0 %.
    std::cout << PresizeRow(k) << ';' << FixedStr(m.EnIncidM[i] / 3.6 / days, 2) << ';'
              << FixedStr(m.EOutChamp[i] / 3.6, 1) << ';' << FixedStr(m.EDemande[i] / 3.6, 1) << ';'
              << FixedStr(m.ESurplus[i] / 3.6, 1) << ';' << FixedStr(m.ELossLoad[i] / 3.6, 1) << ';'
              << FixedStr(m.SOCMoyen[i] * 100, 0) << ';' << FixedStr(m.TLossLoad[i] / days * 100, 1) << ';'
              << FixedStr(fuel, 1) << '\n';
  }
  std::cout << "\nsize;value;unit\n";
  std::cout << "pnom;" << FixedStr(p, 0) << ";Wp\n";
  std::cout << "battery_voltage;" << FixedStr(m.UBatterie, 0) << ";V\n";
  std::cout << "battery_capacity;" << FixedStr(m.CBatteries, 0) << ";Ah\n";
  std::cout << "battery_energy;" << FixedStr(m.EBattBrute(1), 2) << ";kWh\n";
  std::cout << "autonomy;" << FixedStr(m.NJourAutonomie(0), 1) << ";days\n";
  std::cout << "mean_load;" << FixedStr(m.PMoyUtile, 1) << ";W\n";
  std::cout << "lol;" << FixedStr(lol, 2) << ";%\n";
  if (years) {
    // Prints the count the model accumulated, not the number asked for.
    std::cout << "years;" << spread.NPNomPV_Accum << ";\n";
    std::cout << "pnom_mean;" << FixedStr(spread.PNomPV_Aver, 0) << ";Wp\n";
    std::cout << "pnom_sd;" << FixedStr(spread.PNomPV_RMS, 0) << ";Wp\n";
    std::cout << "pnom_p99;" << FixedStr(spread.PNomPV_P99, 0) << ";Wp\n";
    std::cout << "pnom_worst;" << FixedStr(spread.PNomPV_Worst, 0) << ";Wp\n";
  }
  if (cost.Error.empty()) {
    PresizeCostLines(cost);
    std::cout << "energy_cost;" << FixedStr(cost.EnergyCost, 2) << ";currency/kWh\n";
  }
  return PresizeWriteReport(m, report);
}

// Sizes array and pump for a constant daily water need and head; the tank is either an input or a
// result.
int RunPresizePumping(const std::vector<std::string_view>& args) {
  TPresizeArgs a;
  if (const int rc = PresizeParse(args, {"--site", "--tilt", "--azimuth", "--water", "--head", "--tank", "--seed",
                                         "--converter", "--report"},
                                  a);
      rc != 0)
    return rc;
  std::filesystem::path report;
  if (const int rc = PresizeReportTarget(a, report); rc != 0) return rc;
  TDimensPump m;
  std::optional<double> water, head, tank, seed;
  if (!PresizeReal(a, "--water", 0.001, 1e6, "a daily water need from 0.001 to 1e6 m3", water) ||
      !PresizeReal(a, "--head", 0.1, 1000, "a pumping head from 0.1 to 1000 m", head) ||
      !PresizeReal(a, "--tank", 0, 1e7, "a tank volume from 0 to 1e7 m3", tank) ||
      !PresizeReal(a, "--seed", 0, 4294967295.0, "a whole number from 0 to 4294967295", seed))
    return 2;
  if (seed && *seed != std::floor(*seed)) return FailCommand(kCmd, "--seed takes a whole number from 0 to 4294967295");
  if (const int rc = PresizeSiteAndPlane(a, m.Site, m.Meteo.OrientParams()); rc != 0) return rc;
  if (!water || !head) return FailCommand(kCmd, "the pumping pre-sizing needs --water M3_PER_DAY and --head M");
  m.WaterUse->SgnLat = m.Site.Latitude < 0 ? -1 : 1;
  // Flow and head are each given as one value for the whole year, so the yearly fields are the
  // ones to fill.
  m.WaterUse->FlowModul = umYearly;
  m.WaterUse->FlowAn = *water;
  m.WaterUse->HeadModul = umYearly;
  // The head is stored as a pressure in bar: 50 m becomes about 4.903.
  m.WaterUse->HeadAn = *head * kPresizeBarPerMetre;
  // The power converter between array and pump, as the wizard's system page offers it (its efficiency enters the
  // search); without the option the general converter's efficiency.
  if (const auto it = a.Values.find("--converter"); it != a.Values.end()) {
    const auto c = PresizeChoice(it->second, {"direct", "booster", "cascade", "mppt"});
    if (!c) return FailCommand(kCmd, "--converter takes direct, booster, cascade or mppt");
    static constexpr tTypeRegulPmp kConverters[] = {rpDirectCpl, rpBooster, rpCascade, rpMPPT_DCConv};
    // The choice is 1-based and the array 0-based: "cascade" is 3 and takes kConverters[2]. The
    // words and the array must keep the same order.
    m.RegulType = kConverters[*c - 1];
    // Comes after the converter type is set and before the seed and the tank, so the defaults
    // can't replace those two when the user gives them.
    m.SetDefaultValues();
  }
  if (seed) m.RandomSeed = static_cast<uint64_t>(*seed);
  // As the result page: the tank for the autonomy (or the tank given, the autonomy following it), the year of days,
  // the power.
  PresizePumpOpen(m);
  // Set after opening the model, so the given volume stands over the one from the autonomy.
  // Passing has_value below tells the refresh which of the two is fixed, and --tank 0 counts as
  // given.
  if (tank) m.TankVolume = *tank;
  std::string message;
  const double p = PresizePumpRefresh(m, false, tank.has_value(), &message);
  const double missing = m.CalculDiffLOL(p);
  // Gets no power argument, unlike the stand-alone costs, so it relies on what the refresh left in
  // the model.
  const TPresizingCosts cost = CalculEconomiquePump(m);
  // A message from the sizing is shown as a note on the error stream; the tables still follow and
  // the exit code is not changed.
  if (!message.empty()) std::cerr << "presize: " << OneLine(message) << '\n';
  std::cout << "month;Incident_kWh_m2_d;PVavailable_kWh_d;PVneeds_kWh_d;PVexcess_kWh_d;Pumped_m3_d;Missing_m3_d;"
               "Missing_pct;Fuel_l\n";
  for (int k = 1; k <= 13; ++k) {
    const size_t i = static_cast<size_t>(k);
    const double days = PresizeDaysOfMonth(k);
    // Here TLossLoad is a fraction, not days as in the stand-alone table, so it multiplies the
    // demand: 360 MJ with 0.1 missing and an efficiency of 0.25 gives 36 / 9 = 4 litres.
    const double fuel = m.GenerEffic > 0 ? m.EDemande[i] * m.TLossLoad[i] / (m.GenerEffic * 36) : 0.0;
    // Energies and water volumes are totals divided by the days of the row, so the year row shows
    // daily means too; the fuel stays a total.
    std::cout << PresizeRow(k) << ';' << FixedStr(m.EnIncidM[i] / days / 3.6, 2) << ';'
              << FixedStr(m.EOutChamp[i] / days / 3.6, 2) << ';' << FixedStr(m.EDemande[i] / days / 3.6, 2) << ';'
              << FixedStr(m.ESurplus[i] / days / 3.6, 2) << ';' << FixedStr(m.WPumped[i] / days, 2) << ';'
              << FixedStr(m.WLossLoad[i] / days, 2) << ';' << FixedStr(m.TLossLoad[i] * 100, 1) << ';'
              << FixedStr(fuel, 1) << '\n';
  }
  std::cout << "\nsize;value;unit\n";
  std::cout << "pnom;" << FixedStr(p, 0) << ";Wp\n";
  std::cout << "pump_power;" << FixedStr(m.PNomPompe(p), 0) << ";W\n";
  std::cout << "pump_flow;" << FixedStr(m.FlowRNom(0), 3) << ";m3/h\n";
  std::cout << "tank;" << FixedStr(m.TankVolume, 1) << ";m3\n";
  std::cout << "autonomy;" << FixedStr(m.NJourAutonomie(0), 1) << ";days\n";
  // Takes the head as stored, in bar, not the metres of the option; the result is turned from MJ
  // into kWh.
  std::cout << "hydraulic_energy;" << FixedStr(TDimensPump::EnergyHydroDay(*water, m.WaterUse->HeadAn) / 3.6, 3)
            << ";kWh/day\n";
  std::cout << "missing;" << FixedStr(missing, 2) << ";%\n";
  if (cost.Error.empty()) {
    PresizeCostLines(cost);
    std::cout << "water_cost;" << FixedStr(cost.WaterCost, 2) << ";currency/m3\n";
  }
  return PresizeWriteReport(m, report);
}
}  // namespace

// The kind has to come before any option, so a first word starting with "--" is treated as a
// missing kind. The whole list is passed on because the parser skips the first entry itself.
int RunPresize(const std::vector<std::string_view>& args) {
  if (args.empty() || args[0].starts_with("--"))
    return FailCommand(kCmd, "give the system kind first: grid, standalone or pumping");
  const std::string_view kind = args[0];
  if (kind == "grid") return RunPresizeGrid(args);
  if (kind == "standalone") return RunPresizeStandalone(args);
  if (kind == "pumping") return RunPresizePumping(args);
  return FailCommand(kCmd, "unknown system kind '" + std::string(kind) + "': grid, standalone or pumping");
}

}  // namespace tarvik::cli
