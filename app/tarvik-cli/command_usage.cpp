#include "command_usage.h"

#include <array>
#include <string>

namespace tarvik::cli {

namespace {

constexpr std::array<TCommandUsage, 33> kUsages{{
    {"demo", "demo [--data DIR] [--plots DIR]",
     "show the program version and the folders it uses; write the demo's pictures to DIR"},
    {"sun",
     "sun (--site FILE.SIT | --lat DEG --lon DEG --tz H [--alt M]) --from YYYY-MM-DD --to YYYY-MM-DD [--step MIN]\n"
     "    [--linke TL]",
     "sun position, extraterrestrial and clear-sky irradiance per instant (legal time)"},
    {"transpose",
     "transpose (--site FILE.SIT | --lat DEG --lon DEG --tz H [--alt M]) --tilt DEG --azimuth DEG [--albedo 0.2]\n"
     "          --model hay|perez",
     "reads date;time;global_horizontal;diffuse_horizontal lines (W/m2) on standard input\n"
     "and prints the irradiance on the plane"},
    {"transpose-month", "transpose-month --site FILE.SIT --tilt DEG --azimuth DEG [--model hay|perez]",
     "the site's monthly global horizontal and the global on the plane (kWh/m2) with their ratio,\n"
     "month by month and for the year"},
    {"sun-path",
     "sun-path (--site FILE.SIT | --lat DEG --lon DEG --tz H) [--tilt DEG --azimuth DEG]\n"
     "         [--form cartesian|polar] --out FILE.png|.svg|.pdf [--size WxH] [--dpi N]",
     "the sun-path diagram of a site in legal time (day paths, hour lines, the year's band),\n"
     "with the limit behind the plane when one is given; --form polar draws it on a circle\n"
     "(the zenith at the centre, the equator side down)"},
    {"meteo-gen", "meteo-gen --site FILE.SIT [--year Y] [--seed N] --out FILE.MET",
     "a synthetic hourly year from the site's monthly values (same seed, same year)"},
    {"meteo-import",
     "meteo-import FILE [--format auto|tmy2|tmy3|epw|pvgis|nsrdb|sam|solargis|vaisala|solaranywhere|meteonorm|\n"
     "             solargis-month|standard] [--tz HOURS] [--name TARGET.MET] [--year Y] --out-dir DIR",
     "an outside hourly meteo file imported: the site and yearly .MET files written to DIR,\n"
     "the recognised format and the monthly values printed"},
    {"meteo-check", "meteo-check FILE.MET",
     "the quality check's findings and the monthly sums of an hourly meteo file"},
    {"module", "module FILE.PAN [--g W/M2] [--t C] [--points N]",
     "the one-diode model's parameters, the maximum power point and the I-V curve"},
    {"iam", "iam FILE.MET --tilt DEG --azimuth DEG [--iam FILE.IAM | --module FILE.PAN] [--b0 B1,B2]",
     "the yearly IAM losses on the plane: the IAM given (a module's, or ASHRAE b0 = 0.05) and the\n"
     "ASHRAE (b0 B1, B2), Fresnel (smooth glass, AR coating) and Sandia laws: factors at 60, 70,\n"
     "80° and losses on global, beam, diffuse and albedo in % of the yearly GlobInc"},
    {"module-shade",
     "module-shade FILE.PAN [--g 1000] [--t 25] --shade SUB:CELLS:FRACTION[,...] [--points 60] [--string N]",
     "a module's I-V curve with shaded cells: CELLS cells of sub-module SUB (1 to the bypass\n"
     "diodes; a twin module's halves 1 to twice as many) get G x (1 - FRACTION); --string N\n"
     "puts N modules in series, the shade on the first; the highest maximum, Isc, Voc and the\n"
     "curve's points with their reverse and bypass-diode parts"},
    {"sheds-bench", "sheds-bench FILE [--components DIR]... [--meteo FILE.MET]",
     "the sheds electrical-shading test cases of a file of \"TS_\" lines built on the demo site\n"
     "(components looked for in the folders given, then the demo's), run and compared with\n"
     "their references: one output line per case (a curve's points), the year runs on the meteo"},
    {"inverter", "inverter FILE.OND --pin W [--v V]",
     "output power and efficiency of an inverter at an input power (and voltage)"},
    {"pump", "pump FILE.PMP --head M [--power W]",
     "flow, current, voltage, hydraulic power and efficiency of a pump at a head (metres\n"
     "of water) and a power; without --power, the flow against power"},
    {"needs", "needs FILE.LOD [--hourly]",
     "monthly energies (or water volumes and heads), powers and night share of user needs;\n"
     "--hourly prints the 8760 hours of the typical year"},
    {"plot",
     "plot iv FILE.PAN [--g W/M2] [--t C] [--shade SUB:CELLS:FRACTION[,...]] | efficiency FILE.OND | meteo FILE.MET [--var GlobHor]\n"
     "     [--step hour|day|month] [--clear-sky yes|no] --out FILE.png|.bmp|.jpg|.svg|.pdf [--size 1600x1000] [--dpi 96]\n"
     "plot iv FILE.PAN [--kind iv|pv|efficiency|efficiency-temp|relative] [--vary irradiance|temperature|rserie|rshunt]\n"
     "     [--values V,...]\n"
     "plot module FILE.PAN --kind model-iv|model-pv|model-relative|rshunt|temperature|voc|voc-coefficient|\n"
     "     pmpp-coefficient|rs-max|spectral|sandia-am|sandia-iam|cpv-dni|cpv-airmass|cpv-temperature|operating|\n"
     "     operating-relative|operating-error|isc-check|measured|measured-model\n"
     "plot meteo-table FILE.MET [--var GlobHor,DiffHor,...] [--step hour|day|month] --out FILE.png|.bmp|.jpg\n"
     "plot pump FILE.PMP [--kind H_F_P|F_P_H|F_V_H|I_F_V|I_V_H|E_F_H|E_P_H|E_V_H|V_P_H|H_F_P_Data|H_F_P_Test]\n"
     "plot needs FILE.LOD [--step profile|hour|day|month|probability] [--day N] [--days N]\n"
     "plot battery FILE.BTR [--kind voc|capacity-hours|cycles|charge|discharge|...]\n"
     "plot result PROJECT.PRJ --kind KIND [--variant N] [--var NAME] [--month N] --out FILE (tables: .png|.bmp|.jpg)\n"
     "plot bifacial PROJECT.PRJ [--variant N] [--kind section|day|beam-day|beam-fraction|view-factors|\n"
     "     diffuse-acceptance|reflected|ground-months|ground-fractions|rear-months|rear-fractions]\n"
     "     [--date MM-DD] [--hour H] --out FILE\n"
     "plot shading PROJECT.PRJ [--variant N] [--kind table|day] [--orient N] [--table linear|modules]\n"
     "     [--date MM-DD] [--step MIN] --out FILE\n"
     "plot layout PROJECT.PRJ [--variant N] [--orient N | --page N] [--outlines] --out FILE",
     "a picture of a module's I-V curves, an inverter's efficiency, a meteo variable, a\n"
     "pump's characteristics, a user needs' load or a battery's curves; result simulates a variant\n"
     "(nothing saved) and draws one of its result plots or tables: loss_diagram (--month: of that\n"
     "month), results_table, month_hour_table and histogram (--var: of that variable),\n"
     "normalised_productions, loss_factors, performance_ratio, iv (the array's I-V curves at five\n"
     "irradiances), with an economic evaluation\n"
     "financial_table, cash_flow, cumulative_cash_flow, income_pie, cost_table, for grid and DC-grid\n"
     "systems carbon_balance, and the variant's simulation plots simul_*; a kind that does not apply\n"
     "lists those that do; bifacial draws a variant's bifacial rows in cross-section with the sun's\n"
     "beams and the sky seen from the ground, or a clear day's irradiance on the ground under them;\n"
     "shading draws a variant's near-shading factor table (computed when missing) or its shading\n"
     "loss over the steps of a day; layout draws a variant's module layout of one orientation\n"
     "(its tables, modules in their strings' colours, or --outlines alone) or one of its print pages"},
    {"track",
     "track (--site FILE.SIT | --lat DEG --lon DEG --tz H [--alt M]) --from YYYY-MM-DD --to YYYY-MM-DD\n"
     "      [--step MIN] (--fixed TILT AZ | --sheds TILT AZ | --tracker KIND) [--axis-tilt DEG]\n"
     "      [--axis-azimuth DEG] [--phi-min DEG] [--phi-max DEG] [--backtrack] [--pitch M] [--width M] [--rows N]\n"
     "track --sheds TILT AZ --pitch M --width M [--rows N]",
     "orientation of a collector plane per instant (legal time): sun height and azimuth,\n"
     "rotation, plane tilt and azimuth, incidence angle and the rows' shaded fraction;\n"
     "the plane fields are empty while the sun is down\n"
     "KIND: horizontal-ns, tilted (--axis-tilt, default 10), horizontal-ew, vertical\n"
     "(--axis-tilt is the plane's tilt, default 30) or two-axis; --phi-min/--phi-max limit\n"
     "the rotation (the tilt of horizontal-ew, the azimuth of vertical and two-axis;\n"
     "defaults -60/60, -30/80, -120/120); --backtrack keeps rows of --width at --pitch\n"
     "from shading each other; --rows counts the rows (the first is never shaded)\n"
     "without a period (the second form): the sheds' limit profile angle and ground cover ratio"},
    {"battery", "battery FILE.BTR [--soc S] [--i A] [--t C] [--v V]",
     "capacities (C10, C100, at the current), open-circuit, charge and discharge voltages\n"
     "(cell, battery), SOC of a battery voltage, self-discharge and stored energy"},
    {"controller", "controller FILE.RLT --battery FILE.BTR [--t C]",
     "a charge controller's thresholds in volts and as states of charge of the battery"},
    {"simulate",
     "simulate PROJECT.PRJ [--variant N] [--csv FILE --step hour|day|month] [--vars LIST] [--losses]\n"
     "         [--plots DIR]\n"
     "simulate --vars list",
     "runs a variant of a project and prints its yearly balance (names, then values); --losses\n"
     "adds the loss tree, --csv writes the output file of the chosen variables, --plots writes the\n"
     "result plots and tables that apply (the kinds of plot result) as KIND.png into DIR; LIST\n"
     "names variables separated by ','\n"
     "(--vars list prints every variable's name, unit and caption)"},
    {"batch", "batch PROJECT.PRJ [--variant N] [--params FILE] [--threads N] [--lines FROM-TO] [--out FILE] [--reports]",
     "runs the batch of a variant: one simulation per SIM_ line of its parameter file (or\n"
     "FILE), N lines at a time, and prints the path of the results file written; --lines runs\n"
     "the run lines FROM to TO only, --out names the results file; --reports (or the variant's\n"
     "settings) writes a PDF report per line into the workspace's UserData folder"},
    {"presize", "presize grid|standalone|pumping --site FILE.SIT --tilt DEG --azimuth DEG [...] [--report FILE.pdf]",
     "the quick pre-sizing of a system from the site's monthly values; grid: --pnom KWP|--area M2|\n"
     "--energy MWH [--technology mono|poly|thin] [--mounting roof|facade|ground] [--ventilation\n"
     "free|ventilated|none]; standalone: --needs FILE.LOD --autonomy DAYS --plol PCT [--voltage V]\n"
     "[--seed N] [--years N]; pumping: --water M3_PER_DAY --head M [--tank M3] [--converter\n"
     "direct|booster|cascade|mppt] [--seed N]. Prints the monthly\n"
     "table (months, then the year), an empty line, then the sizes and the gross costs;\n"
     "--report FILE.pdf: also its PDF report (summary, monthly plots and table)"},
    {"batch-merge", "batch-merge --out FILE RESULTS...",
     "merges the results files of slices of one batch (batch --lines) into the file one run\n"
     "over all the lines writes; refuses files of other parameter files, overlaps and gaps"},
    {"array", "array PROJECT.PRJ [--variant N]",
     "per sub-array of a variant: sizing (modules in series, strings, inverters, power ratio),\n"
     "the findings of its checks (code, severity), nominal and clear-sky values"},
    {"sizing", "sizing PROJECT.PRJ [--variant N]",
     "per sub-array the counts the system dialog proposes: modules (or optimizers) in series,\n"
     "strings, inverters (or MPPT inputs), with the PV power and module area of that layout;\n"
     "the files are only read"},
    {"mismatch",
     "mismatch PROJECT.PRJ [--variant N] [--subarray K] [--glob W_M2]\n"
     "         [--distrib gauss|square --strings N --width PCT [--sigma S]]",
     "the string mismatch study of a sub-array (default the selected one) laid out as its dialog\n"
     "first shows it: per inverter input its strings, their wire resistances (least, mean,\n"
     "largest, in parallel) and the mismatch loss at GLOB (1000 W/m2); with --distrib the\n"
     "loss of N strings whose voltages spread by PCT % (RMS for gauss, cut at S widths, 3;\n"
     "half-width for square)"},
    {"economics", "economics PROJECT.PRJ [--variant N]",
     "simulates a variant (nothing saved) and prints its economic evaluation: installation and\n"
     "yearly costs, LCOE, NPV, IRR, payback, the lifetime CO2 saved, then the undiscounted cash\n"
     "flow of each year"},
    {"import3d", "import3d FILE [--scale S] [--shd OUT.SHD]",
     "a 3D file (.dae, .pvc, .3ds, .csv, .txt, .h2p) read as the near-shading editor imports it: one line per\n"
     "object (name, kind, faces, area and extents in metres); --scale overrides the document's unit,\n"
     "--shd writes the scene"},
    {"shading", "shading PROJECT.PRJ [--variant N] [--sun HEIGHT_DEG AZIMUTH_DEG] [--table]",
     "a variant's near-shading scene: with --sun the beam shading factor and shaded fraction\n"
     "of each orientation (0 the whole scene), with --table each orientation's linear factor\n"
     "table, then the diffuse and albedo factors (missing tables are computed); \"behind\" for\n"
     "a sun behind the plane"},
    {"ageing", "ageing PROJECT.PRJ [--variant N] [--years 25] [--gap 1] [--threads N] [--report FILE.pdf]",
     "one simulation per simulated year of operation (1, 1+gap, ...), the PV array aged to\n"
     "that year: year;E_Grid (kWh);PR;degradation (yearly PR loss, %), N years at a time;\n"
     "--report: the variant's PDF report with the study's results"},
    {"scan", "scan PROJECT.PRJ [--variant N] --param NAME=FROM:TO:STEP [--param ...] [--threads N]",
     "one simulation per combination of parameter values (NAME: Tilt, Azimuth, Pitch, GCR,\n"
     "Height, TrackPlaneTilt; the first slowest): the values, then E_Grid (kWh) and PR"},
    {"report", "report PROJECT.PRJ|COMPONENT [--variant N] [--simulate] [--logo PICTURE] --out FILE.pdf",
     "the PDF report of a variant (--simulate: simulated in memory when it has no results):\n"
     "file;pages;outlines;E_Grid_kWh;E_Grid_text; of a .PAN, .OND, .PMP, .BTR, .RLT, .GEN, .MET,\n"
     ".MEM, .PSG, .PSS, .PSP or .SHD file: its own report, file;pages;outlines; --logo: a PNG, JPEG or BMP\n"
     "drawn at the top right of every page"},
    {"circuit", "circuit PROJECT.PRJ [--variant N] [--out FILE.svg|.png|.pdf]",
     "the system circuit of a variant's grid array (built when absent), depth first:\n"
     "level;kind;name;wire;length_m;section_mm2;loss_pct (cable loss at STC, %); --out draws it"},
}};

// Each line of aText behind aIndent.
void PrintIndented(std::string_view aText, std::string_view aIndent, std::ostream& out) {
  size_t begin = 0;
  while (begin <= aText.size()) {
    const size_t end = aText.find('\n', begin);
    const std::string_view line = aText.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
    out << aIndent << line << '\n';
    if (end == std::string_view::npos) break;
    begin = end + 1;
  }
}

}  // namespace

std::span<const TCommandUsage> CommandUsages() { return kUsages; }

const TCommandUsage* FindCommandUsage(std::string_view aName) {
  for (const TCommandUsage& u : kUsages)
    if (u.Name == aName) return &u;
  return nullptr;
}

void PrintCommandUsage(const TCommandUsage& aUsage, std::ostream& out) {
  // The first form behind "Usage:", the other forms aligned under it; a continued form keeps its own indent.
  std::string_view rest = aUsage.Synopsis;
  bool first = true;
  while (!rest.empty()) {
    const size_t nl = rest.find('\n');
    const std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    const bool continued = line.starts_with(' ');
    out << (first ? "Usage: tarvik-cli " : continued ? "                  " : "       tarvik-cli ") << line << '\n';
    first = false;
  }
  out << '\n';
  PrintIndented(aUsage.Description, "  ", out);
}

void PrintCommandList(std::ostream& out) {
  for (const TCommandUsage& u : kUsages) {
    PrintIndented(u.Synopsis, "  ", out);
    PrintIndented(u.Description, "                      ", out);
  }
}

bool AsksForHelp(std::span<const std::string_view> aArgs) {
  for (const std::string_view a : aArgs)
    if (a == "--help" || a == "-h") return true;
  return false;
}

}  // namespace tarvik::cli
