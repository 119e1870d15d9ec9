#pragma once
// One inverter input of the module layout: its strings of modules, the shaded corners of their sub-modules counted
// per string and for the input, and its electrical shading: the power of the input without shading, after a
// shading proportional to the shaded area, and on the IV curve of its shaded strings.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/iv_shading/pv_module_shd.h"
#include "components/iv_shading/shd_circuit_view.h"
#include "project/modulelayout/ml_table.h"
#include "util/core/error_rec.h"
#include "util/text/date_type.h"

namespace tarvik {

class TModuleLayout;
class TSubArray;

// How the layout's inputs were built: none, from the sub-arrays, from a vendor's inverter list, from both.
enum tInvCircMode : uint8_t { icNone, icBySubArray, icByInverter, icByMixed };

// The operating point an inverter takes on an IV curve. IVState: -1 no valid curve, 1 the maximum power point,
// 2 the point at the voltage limit, 3 the high-voltage maximum (the larger maximum lies below the limit), 4 the
// point at a fixed input voltage.
struct TShdOperPoint {
  double POper = 0, VOper = 0, IOper = 0;
  int32_t IVState = 0;
};
TShdOperPoint OperPointOnProfile(TProfile& aProfile, tOptimizerType aOptimType, double aVLim);

class TInvCircuit;
// The log text of an hour whose shaded curves failed: the hour, the error, that the electrical shading is left
// out, then the beginning of each shade configuration's curve (the shaded module's description, bit 16), where
// the curve that broke the sum shows.
std::string ShadingsErrorLogText(TInvCircuit& aCircuit, const TDate& aDate, const tErrorRec& aRec);

class TInvCircuit final : public TShdInvCircuitView {
 public:
  // Strings of aNModSerie modules; the global string numbers aNoStringBeg to aNoStringBeg + aNStrings - 1.
  TInvCircuit(int32_t aNoStringBeg, int32_t aNStrings, int32_t aNModSerie);

  int32_t NoStringBeg = 1;
  int32_t NStringsInv = 0;
  int32_t NModInString = 0;
  // Where the input stands in the array: its number in the layout's list, its sub-array's identifier and
  // orientation (0 for a tracking layout), the inverter model's place in the layout's model list, the inverter's
  // number in the system and in its sub-array, the input's number in its inverter, the strings on the sub-array's
  // first orientation (mixed sub-arrays) and the optimizers in series.
  int32_t NoInvCircuit = 0, NoSubArrayPar = 0, NoOrientChPar = 0, NoInvModel = 0, NoInvInSystem = 0;
  int32_t NoInvSubArray = 0, NoInvMPPT = 0, NoStringMix = 0, NOptSerieInv = 0;
  // Vendor lists: the strings of the SolarEdge inverter, the MPPT inputs a Huawei inverter uses for the sub-array.
  int32_t NStringsInvSE = 0;
  // Modules on one optimizer input (the sub-array's modules in series times in parallel at an input).
  int32_t NModINOpt = 1;
  bool IsInvMixed = false;
  tOptimizerType CircOptimizType = opNone;
  // The inverter's nominal MPP voltage and the optimizers' highest output current (0: unknown): where a SolarEdge
  // input operates on its shaded curve.
  double InvVmppNom = 0, OptIMaxOut = 0;
  int32_t NoStringEnd() const { return NoStringBeg + NStringsInv - 1; }
  // The layout whose tables hold the input's modules (set by the layout's builders of its inputs; none for an
  // input standing alone).
  TModuleLayout* ModuleLayout = nullptr;
  // The sub-array of the input (by its identifier in the layout's array; none without layout or array) and
  // whether its strings lie on two orientations.
  const TSubArray* SubArrayPar() const;
  bool IsSubArrayParMixed() const;
  // Conditions of the hour: the plane irradiance before beam shading, its beam and its diffuse part after their
  // shading (W/m²), the module temperature (°C).
  double GlobPlEff = 0, BeamPlane = 0, DiffShaded = 0, TempModEff = 25;
  // The shading date of those conditions: the messages of a failed computation name it.
  TDate ShdDate = kDefaultDate;

  // Counts of the last registration, per string (0 to 4 shaded corners) and for the input.
  std::vector<std::array<int32_t, 5>> NSubModShdStr0_4;
  std::array<int32_t, 5> NSubModShdInv0_4{};
  int32_t NSubModShdTot = 0;
  // With optimizers: the sub-modules at one optimizer input (NModINOpt modules) and, per count of shaded corners,
  // the sub-modules of each optimizer: entry n x (s - 1) + o - 1 for optimizer o of string s, n = NOptSerieOfShades
  // (a Maxim string has one optimizer per diode section of its modules).
  int32_t NSubModOpt = 0;
  std::array<std::vector<int32_t>, 5> NSubModOptShaded;
  int32_t NOptSerieOfShades() const;

  // The shaded-area share (%) below which this input's electrical shading is neglected; unset: the hidden
  // parameter's. A study that shades one sub-module at a time sets its own, the program's table staying as the
  // simulations running beside it read it.
  std::optional<double> ShdFactorMinPC;
  // Results of CalculPMaxShadings (W, V, A).
  double PmppGlEff = 0, VmppGlEff = 0, ImppGlEff = 0, PmppDifEff = 0, PmppShdLin = 0, PmppShaded = 0;
  double VmppShaded = 0, ImppShaded = 0;

  // The module object that builds the curves (a copy of the array's module in the layout's use mode). Each circuit
  // owns its copy rather than sharing the sub-array's module: the curves of one circuit's shading are rebuilt every
  // hour, and circuits of one sub-array computed side by side would otherwise overwrite each other's curves; the
  // copy's profiles are made here once, so the hour loop allocates none.
  void SetPVModule(const TPVModule& aModule);
  // A copy of aSource (its settings and counters; its results and the hour's conditions that made them start
  // afresh) on layout aLayout, whose places hold the modules aMap gives for aSource's modules (those of another
  // layout's copied tables); a module aMap does not know leaves its place free. Its module, inverter and optimizer
  // are those of the sub-array of its own layout's array (a copied variant's own components).
  static std::unique_ptr<TInvCircuit> CopyOf(const TInvCircuit& aSource,
                                             const std::function<const TModule*(const TModule*)>& aMap,
                                             TModuleLayout* aLayout = nullptr);
  // The sub-array's components the input works with: its module's copy, its inverter's nominal MPP voltage, its
  // optimizer's highest output current and the optimizer that draws the strings' curves.
  void TakeSubArrayComponents(const TSubArray& aSubArray);
  TPVModuleShd* ModuleShd() { return fShd.get(); }

  // Puts a module at place aPlace (from 1) of global string aNoStringPar; false when the place is outside the
  // input, taken by another module, or the module is already placed elsewhere.
  bool AttributeModule(TModule& aModule, int32_t aNoStringPar, int32_t aPlace);
  void ClearAttributions();
  // The place a module holds in any string of the input freed (its string number stays with the module).
  void ForgetModule(const TModule& aModule);
  // Places of all strings, and free places of string aNoStrInInvC of the input (from 1; 0: of all its strings).
  int32_t NModTotal() const { return NStringsInv * NModInString; }
  int32_t NModNotAttributed(int32_t aNoStrInInvC) const;
  // The orientation of string aNoStrInInvC of the input: a mixed sub-array's strings after its first
  // orientation's (NoStringMix of them) lie on the next orientation.
  int32_t NoOrientEff(int32_t aNoStrInInvC) const;
  bool IsSubArrayMixed = false;
  // Chosen in the editor: the automatic attribution and the clearing may act on the chosen inputs only.
  bool InvCSelected = false;
  // The first free place (from 1) of global string aNoStringPar, 0 when the string is full or not the input's.
  int32_t FirstFreePlace(int32_t aNoStringPar) const;
  // Whether the module holds a place of the input, and at which global string.
  bool HoldsModule(const TModule& aModule, int32_t aNoStringPar) const;
  // Places held by a module in string aNoStrInInvC of the input (from 1), or in all its strings for 0; 0 while the
  // places do not cover the input's strings. And all places.
  int32_t NModAttributed(int32_t aNoStrInInvC = 0) const;
  int32_t NPlaces() const { return static_cast<int32_t>(fSlots.size()); }

  int32_t RegistersShadedSubModules();
  void RAZShadedSubModules();
  // Strings aNoStringBeg..aNoStringEnd of the input (from 1; both 0: all).
  tErrorRec CalculPMaxShadings(TShdCurvePainter* aPlotC, int32_t aNoStringBeg, int32_t aNoStringEnd);
  double PMaxOnInv(double aGlobInc, double aTemp);
  // Shaded module area over the strings of the range and their whole module area, m².
  double ShadesAreaC(int32_t aNoStringBeg, int32_t aNoStringEnd) const;
  double ModulesAreaC(int32_t aNoStringBeg, int32_t aNoStringEnd) const;

  // Shading factors of the last computation; aGlobPlane is the plane irradiance before any shading loss.
  double PmppBase(double aGlobPlane) const;
  double FactShd_Glob_Lin() const;
  double FactShd_Glob_Elec() const;
  // The electrical loss of an operating power aPOper below the linear estimate, as a part of the unshaded power.
  double FactShd_Glob_Elec_Oper(double aPOper) const;
  // Whether two inputs have the same shaded sub-modules: not built yet, false.
  bool IsEqualShadedSubModules(const TInvCircuit* aInvCircuitRef) const;
  // The input's parameters, shade states and place numbering written to the log (development level).
  tErrorRec CheckAndLogShades(uint32_t aOptions) const;
  double FactShd_Beam_Lin(double aGlobPlane) const;
  double FactShd_Beam_Elec(double aGlobPlane) const;
  double ElecShadingFactor_Lin() const;

  // ---- What the curves read ----
  int32_t NModSerie() const override { return NModInString; }
  // The voltage factor of the test drawings is the layout's ZoomTest (1 without a layout).
  TShdCircuitConditions ShdConditions() const override;
  tOptimizerType OptimizType() const override { return CircOptimizType; }
  // Optimizers of a string and their modules: consecutive places, NModINOpt at each input; a two-input string
  // optimizer's inputs (A then B of each optimizer along the string) each take their own count, OptInputMods.
  int32_t NOptSerie() const override { return NOptSerieInv; }
  int32_t NModInOptimizer(int32_t aOpt) const override;
  int32_t NoModBegOptimizer(int32_t aOpt) const override;
  int32_t NoModEndOptimizer(int32_t aOpt) const {
    return CircOptimizType == opNone || CircOptimizType == opMaxim ? 0 : NoModBegOptimizer(aOpt + 1) - 1;
  }
  // The optimizer input (counted over the whole input, from 1) of place aNoModInInv (from 1); 0 outside the input
  // and without module grouping (no optimizer, one per diode section).
  int32_t NoOptimizerInInv(int32_t aNoModInInv) const;
  std::vector<int32_t> OptInputMods;
  // Modules in a string of a two-input string optimizer: the sum of its inputs'; places kept while attributed.
  void SetStringLength(int32_t aNModInString);
  int32_t NSubModShdStr(int32_t aString, int32_t aNCorners) const override;
  const TShdModuleView* ModuleInv(int32_t aString, int32_t aModule) const override;
  int32_t NSubModShdInv(int32_t aNCorners) const override;
  // Sub-modules of one module: its diodes (at least 1), twice for the twin layouts; and of all the input's places.
  int32_t NSubMod() const;
  int32_t NSubModTotal() const { return NSubMod() * NModTotal(); }
  // The modules at the input's places (strings 1 to NStringsInv) with aNSubModShd shaded sub-modules.
  int32_t NModWitNSubModShd(int32_t aNSubModShd) const;

  // ---- Places of the input: string s from 1, place k = (s - 1) x NModInString + m over the input ----
  // The string of the input of global string aNoStrGloB, and the place in its string of place aNoModInInv.
  int32_t NoStrInInv(int32_t aNoStrGloB) const { return aNoStrGloB - NoStringBeg + 1; }
  int32_t NoModInString(int32_t aNoModInInv) const;
  // Cells of one sub-module (0 without module).
  int32_t NCellSubModule() const;
  // The table (its number) and the module (its number in that table) at place aNoModInInv; 0 for a free place.
  int32_t NoTable(int32_t aNoModInInv) const;
  int32_t NoModuleInMLTable(int32_t aNoModInInv) const;
  // The first place holding module aNoModInMLTable of table aNoMLTable (0: none), its place in its string and
  // its string.
  int32_t NoModuleInInvC(int32_t aNoModInMLTable, int32_t aNoMLTable) const;
  int32_t NoModuleInString(int32_t aNoModInMLTable, int32_t aNoMLTable) const;
  int32_t NoStringInInvC(int32_t aNoModInMLTable, int32_t aNoMLTable) const;
  // The table at place aNoModInStr of string aNoStrInInvC; 0 outside the input or free.
  int32_t NoMLTableAttr(int32_t aNoStrInInvC, int32_t aNoModInStr) const;
  // The aNoOrder-th table of the layout's list carrying one of the input's strings; 0 when fewer do.
  int32_t NextNoMLTable(int32_t aNoOrder) const;
  // Every module at a place of the input loses its string.
  void ClearModulesAttrib();
  // The places set again from the modules' strings (the layout's tables and their modules in order, each string
  // filled from its first place; modules beyond a full string left out); the number of places left free.
  int32_t SetModuleIndex();
  // The optimizer input within its string of place aNoModInInv (0 without module grouping).
  int32_t NoOptimizerInStr(int32_t aNoModInInv) const;
  // Copies of the modules that feed the optimizer input of place aNoModInInv (the module alone without
  // grouping), for the dialogs of a shaded module; emptied by ClearModulesIn.
  std::vector<std::unique_ptr<TModule>> ModulesIN;
  void CreatesModulesIN(int32_t aNoModInInv);
  void ClearModulesIn() { ModulesIN.clear(); }

 private:
  // The layout's operations on its list of inputs pack and query the places.
  friend class TModuleLayout;
  friend class TInvCircuits;
  const TModule* Slot(int32_t aString, int32_t aModule) const;
  // The module at each place (place k at k - 1; null: free), in place of a table number and a module number per
  // place: the hourly shading reads the module at once, and a table's refill gives the places its new modules
  // (UpdateAttrInInvCircuits). NoTable and NoModuleInMLTable give the numbers.
  std::vector<const TModule*> fSlots;
  std::unique_ptr<TPVModuleShd> fShd;
  // The string range of a computation: its strings count as the input's until the computation ends.
  int32_t fRangeBeg = 1;
  tErrorRec CalculPMaxShadingsIn(TShdCurvePainter* aPlotC, int32_t aNoStringBeg, int32_t aNoStringEnd);
  // The operating point on the range's resulting curve by the kind of optimizer (none: the results as they were).
  void OperPointByOptimizer(TProfile& aCurve, bool aShortcut);
};

// The layout's inverter inputs, numbered from 1 in list order, with the way they were built and the selection of
// the editor's electrical page. The list owns its inputs; the layout holds one list (its InvCircuits).
class TInvCircuits : public std::vector<std::unique_ptr<TInvCircuit>> {
 public:
  explicit TInvCircuits(TModuleLayout* aModuleLayout = nullptr) : ModuleLayout(aModuleLayout) {}
  TInvCircuits(const TInvCircuits&) = delete;
  TInvCircuits& operator=(const TInvCircuits&) = delete;

  TModuleLayout* ModuleLayout;
  tInvCircMode InvCircMode = icNone;
  // The input chosen in the editor (0: none); the module, the string (global number, which clicks on modules
  // attribute) and that string's sub-array chosen in the electrical page (0: none).
  int32_t NoInvCircuitSel = 0, NoModElecSel = 0, NoStrElecSel = 0, NoSubAElecSel = 0;

  // The way the source's inputs were built, its selections and a copy of each of its inputs, whose places hold
  // this list's layout's modules standing where the source's stood (same table, same place in it; a module
  // without such a counterpart leaves its place free). Nothing from none.
  void CopyInst(const TInvCircuits* aInvCircuitsExt);
  // Input aNoInvCircuit (from 1); none outside the list.
  TInvCircuit* InvCircuit(int32_t aNoInvCircuit) const;
  // The first input covering global string aNoStringGlob; none in a gap between inputs or beyond them.
  TInvCircuit* InvCircuitByString(int32_t aNoStringGlob) const;
  // The modules of global string aNoStrGlob moved to its first places, in their order.
  void CleanString(int32_t aNoStrGlob);
  // Whether a place of global string aNoStrGlob holds aModule (false for none or a string of no input).
  bool IsModuleAttrib(int32_t aNoStrGlob, const TModule* aModule) const;
  // Free places of all inputs; with aNoOrient, of their strings on that orientation only.
  int32_t NModNotAttributed(int32_t aNoOrient) const;
  // Chosen inputs of orientation aNoOrient (an input of a tracking layout, orientation 0, counts for any; 0: all),
  // the strings of the chosen inputs and of all inputs of that orientation (0: all), the places of all inputs
  // (with aNoOrient, of their strings on that orientation), the first input of that orientation (0: none).
  int32_t NInvSelected(int32_t aNoOrient) const;
  int32_t NStringSel(int32_t aNoOrient) const;
  int32_t NStringTot(int32_t aNoOrient) const;
  int32_t NModuleTot(int32_t aNoOrient) const;
  int32_t FirstInvOrient(int32_t aNoOrient) const;
  // The first global string from aNoStrGlob (at least 1) on with a free place on orientation aNoOrient (an input
  // of a tracking layout, orientation 0, takes any) and of sub-array aNoSubArrayId (0: any); -1 when none.
  int32_t NextStringFree(int32_t aNoStrGlob, int32_t aNoOrient, int32_t aNoSubArrayId = 0) const;
  // Input NoItem (from 1) freed; every input freed from the last one, the way they were built forgotten.
  void DeleteItem(int32_t NoItem);
  void FreeAll();
};

}  // namespace tarvik
