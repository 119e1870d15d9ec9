#pragma once
// What the fixed operating voltage tool computes, without widgets: for a meteo file, a PV module, an array of
// modules in series and in parallel on a plane, a wire and a protection diode, the average power at each fixed
// voltage over the year, the summer or the winter, at the array output and after the wiring and diode losses, and
// the voltage of the most yearly power after those losses. The periods shown stay consistent: with both kinds of
// curves only one period shows at a time. The meteo files and modules offered come from the program's lists, the
// modules narrowed to one manufacturer when the user asks.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/databases/database_list.h"
#include "components/content/report_content.h"
#include "plot/editing/pump_profile_plot.h"
#include "project/array_operation/fixed_voltage.h"
#include "util/core/error_rec.h"

namespace tarvik {
class TListeObjetsPV;
class TMeteo;
class TPVModule;
}  // namespace tarvik

namespace tarvik::ui {

// The wire sections offered (mm²), the first ten standard ones.
inline constexpr std::array<double, 10> kVoltOptSections{1.5, 2.5, 4, 6, 10, 16, 25, 35, 50, 70};

// An element of a database list as a box offers it: its number in the list (from 1), the text shown, its file's
// full path (empty for a database line) and, for a module, its manufacturer.
struct TVoltOptEntry {
  int No = 0;
  std::string Text, Path, Manuf;
};

// The elements of the meteo list that can be offered (those whose reading failed left out), in list order: the
// file name and the site.
std::vector<TVoltOptEntry> VoltOptMeteoEntries(const TListeObjetsPV& aList);
// The same for the PV module list: the model and the manufacturer (the file name when the model is unknown).
std::vector<TVoltOptEntry> VoltOptModuleEntries(const TListeObjetsPV& aList);
// The manufacturers of the modules, each once (case ignored), sorted regardless of case.
std::vector<std::string> VoltOptManufacturers(const std::vector<TVoltOptEntry>& aModules);
// The modules of one manufacturer (case ignored); all of them for an empty name.
std::vector<TVoltOptEntry> VoltOptModulesOf(const std::vector<TVoltOptEntry>& aModules, const std::string& aManuf);
// The module list's rows in columns, as its choosers show them (power, technology, model, maker, specifications,
// under their titles), sorted by the list's first option and over every module of every maker and year. The
// shared list's controls, maker and year filters are given back as they were.
TListColBox VoltOptModuleColumns(TListeObjetsPV& bList);
// The column of the model in those rows (from 0): the text a closed box shows.
inline constexpr int kVoltOptModelColumn = 2;
// The rows of aColumns for the modules offered, in the rows' order; a module offered that has no row gets one with
// its entry's text as the model.
TListColBox VoltOptColumnsOf(const TListColBox& aColumns, const std::vector<TVoltOptEntry>& aOffered);
// The element to open on: aLast when it is offered, else aDefault when it is, else the first; 0 when none is.
int VoltOptStartElement(const std::vector<TVoltOptEntry>& aEntries, int aLast, int aDefault);

enum class TVoltOptSender : uint8_t { vsNone, vsShowArray, vsShowRes, vsYear, vsSummer, vsWinter, vsOther };

class TVoltageOptimiseSession {
 public:
  TVoltageOptimiseSession();
  ~TVoltageOptimiseSession();

  tErrorRec LoadMeteo(const std::string& aPath);
  tErrorRec LoadModule(const std::string& aPath);
  // Element aNo of a list (database lines too); what was drawn from stays when it cannot be read.
  tErrorRec LoadModule(TListeObjetsPV& bList, int aNo);
  void SetMeteo(std::unique_ptr<TMeteo> aMeteo);
  void SetModule(std::unique_ptr<TPVModule> aModule);
  const TMeteo* Meteo() const { return fMeteo.get(); }
  const TPVModule* Module() const { return fModule.get(); }
  // The module for its dialog to edit in place; ModuleEdited takes the edit in (its reference power at the
  // standard test conditions and the curves).
  TPVModule* EditableModule() { return fModule.get(); }
  void ModuleEdited();

  // The refresh after a change of aSender: the section, the wiring resistance, the periods, the curves and the
  // optimal voltage (kept as it was without meteo or module).
  void Refresh(TVoltOptSender aSender);
  // "752 mOhm" below 1 Ω, "1.25 Ohm" from 1 Ω.
  std::string ResistanceText() const;
  TCurveSetContent Content() const;
  // The printed page: what was computed from, then the curves by season, in W and in %, and with the wiring.
  TReportBlockContent ReportPage() const;

  double TiltPl = 30 * 0.01745329;  // rad: 30 degrees, as the dialog types them
  double AzimPl = 0;                   // rad
  int NPSerie = 1, NPParall = 1;
  int NoWire = 2;
  double WireLength = 20;  // m
  double WireSize = 2.5;   // mm²
  double WireRes = 0;      // Ω
  bool WireResGiven = false;  // WireRes is the caller's (an array's own wiring), not computed from the wire
  double VDiode = 0.7;     // V
  bool ShowArray = true, ShowRes = false;
  // The point of average MPP operation, and that of an operating voltage chosen elsewhere (ValueVOper, V).
  bool ShowMPP = true, ShowOper = false;
  double ValueVOper = 0;
  std::array<bool, 3> ShowSeason{true, false, false};  // year, summer, winter
  int ShowUnit = 1;                                    // 1 W, 2 % of each curve's maximum
  double OptimVoltage = 0;                             // V
  bool Computed = false;
  TFixedVoltageOptimisation Opt;
  // The y axis's ends as the scale button left them, kept over the refreshes until the unit, the meteo or the
  // module changes.
  std::array<TPumpScaleRange, 2> Scale{};

 private:
  std::unique_ptr<TMeteo> fMeteo;
  std::unique_ptr<TPVModule> fModule;
  std::vector<TFixedVoltageHour> fHours;
  bool fHoursValid = false;
  double fHoursTilt = -1, fHoursAzim = -1;
  int fScaleUnit = 1;
};

}  // namespace tarvik::ui
