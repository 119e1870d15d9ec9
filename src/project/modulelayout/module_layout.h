#pragma once
// The module layout of a calculation variant: the tables on which the array's modules are placed, the inverter
// inputs derived from the array, the plane values of the sun position whose shades are applied to the modules, and
// the overall state, derived from the tables, that tells the simulation whether the layout can be used (from
// mlDefInverters on).
//
// Stored form, nested in the variant ("PVObject_ModuleLayout=pvModuleLayout"): the common tags (no "Version": the
// variant's is the layout's), "Flags", "ModLayoutGlobState" and "SubFieldsOrigin" by their full value names, the
// tables ("SubFields, list of=N PVObjects", each "PVObject_i=pvMLTable"), the print pages ("PrintPages=Start", the
// pages, "EndTags"), "PrintOnReport", "ShowNames". Older
// untagged files: after the object's version line, "NTables;State;Origin" (names without their prefixes), the
// tables in their own untagged form, and from 6.2.5 on one boolean line read and ignored.
//
// A layout is used by one thread at a time: a parallel run works on its own copy (CopyInst).
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/ml_print_page.h"
#include "project/modulelayout/ml_table.h"
#include "util/text/date_type.h"
#include "util/core/error_codes.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TMainArray;
class TPVModuleShd;
class TSubArray;
class TMLSceneLink;
class TPlanCapteurs;
class TStringsAttrib;
class TSysteme;
class TVariantScene;
class TVCalcul;

// How the inverter circuits were derived from the array.

class TModuleLayout : public TObjPV {
 public:
  // Orientations of the per-orientation values (1 to kMLNOrient; index 0 the whole system where it applies).
  static constexpr int kMLNOrient = 8;
  // Option bits of Flags.
  static constexpr int kBitSimulation = 4, kBitVmppMinInShdLoss = 8, kBitSecondaryMaximum = 9, kBitLinShadings = 11;

  explicit TModuleLayout(TObjPV* aParent = nullptr);
  ~TModuleLayout() override;
  TModuleLayout(const TModuleLayout&) = delete;
  TModuleLayout& operator=(const TModuleLayout&) = delete;
  std::string_view ClassName() const override { return "TModuleLayout"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  void SetTagList(int aOptions) override;
  tErrorRec Read(TDOSStr& aStream) override;
  tErrorRec ReadLegacyBody(TDOSStr& aStream) override;
  // The state, origin, dates, sun, plane values, areas, the tables with their modules and the circuits' model
  // list; the editor's selections and NOrientations stay.
  void CopyInst(const TObjPV& aSource) override;
  // Bit 0 not a layout; 1 the states (both at most mlDefStrings); 2 the origins; 4 one without tables; 5 the table
  // counts; then each table's own bits, and for a table of a polygonal scene field that holds its own modules, bit
  // 27 when those differ from the table's present modules in count, row or column, bit 28 in string; 6 a print page
  // without an equal one in the reference; 7 EnablePrintOnReport.
  uint32_t IsEqual(const TObjPV& aRef, uint32_t aCalculMask = 0xFFFFFFFFu, bool aCompareComment = true) const override;
  // Deletes the tables (last first); state mlNone, origin soNone.
  void FreeAll();
  // The pages of another layout copied in their order, with its EnablePrintOnReport.
  void CopyPrint(const TModuleLayout& aObjSource);

  // ---- The variant's objects (none when the parent is not a variant) ----
  TVCalcul* Variant() const;
  // The variant's near-shading scene (the scene's own type lives in a higher layer: the variant's narrow view),
  // its system and its collector plane.
  TVariantScene* ShdScene() const;
  TSysteme* Systeme() const;
  TPlanCapteurs* PlanCapteurs() const;
  TMainArray* MainArray() const;
  bool IsGridSystem() const;

  // ---- Options ----
  bool FlagBit(int aBit) const { return ((Calcul >> aBit) & 1u) != 0; }
  void SetFlagBit(int aBit, bool aValue);
  bool isSimulation() const { return FlagBit(kBitSimulation); }
  bool isVmppMinInShdLoss() const { return FlagBit(kBitVmppMinInShdLoss); }
  bool UsesSecondaryMaximum() const { return FlagBit(kBitSecondaryMaximum); }
  bool UsesLinShadings() const { return FlagBit(kBitLinShadings); }
  void SetUsesLinShadings(bool aValue);

  // ---- State ----
  // The lowest table state, raised to mlAllModules when every orientation holds the array's modules and to
  // mlDefStrings when every module is attributed; a stored state beyond mlDefStrings survives while the tables
  // stay at mlDefStrings or above. Not stored: callers assign it when they keep it.
  tModLayoutState GetModLayoutGlobState(bool aUpDateTables);

  // ---- Plane values of an orientation (0 reads orientation 1; beyond kMLNOrient: 0, nothing written) ----
  // With bit 1 of TestML the first three give GlobTest, DiffTest and 0.
  double GlobPlane(int aNoOrient) const;
  double DiffPlane(int aNoOrient) const;
  double AlbPlane(int aNoOrient) const;
  double BeamPlane(int aNoOrient) const;
  // The global less the diffuse and albedo lost to the scene: the irradiance of the circuits' curves.
  double GlobPlEff(int aNoOrient) const;
  double DiffShaded(int aNoOrient) const;
  double TempModEff(int aNoOrient) const;
  // Writes the plane values of an orientation (ignored outside 1..kMLNOrient).
  void SetPlaneValues(int aNoOrient, double aGlob, double aDiff, double aAlb, double aTempMod);

  // ---- Look-ups (none when nothing matches) ----
  TMLTable* MLTable(int32_t aNoMLTable) const;
  TMLTable* MLTableSel() const { return MLTable(NoMLTableSel); }
  TMLTable* MLTableByParent3D(int32_t aNoObjet, int32_t aNoShed) const;
  TMLTable* MLTableByPar3DCreated(int32_t aNoCreated, int32_t aNoShed, int32_t aNoTrackerFace) const;
  TMLTable* MLTableBy3DTable(int32_t aNoCreated, int32_t aNoShed, int32_t aNoTrackerFace) const {
    return MLTableByPar3DCreated(aNoCreated, aNoShed, aNoTrackerFace);
  }
  TMLTable* MLTableByLigCol(int32_t aNoOrient, int32_t aNoLig, int32_t aNoCol) const;
  int32_t NMLTables() const { return static_cast<int32_t>(MLTables.size()); }
  // Appends a table numbered after the last one, the layout as its parent.
  TMLTable& AddMLTable(int32_t aNoSubArrayPar = 0);

  // ---- The table list by orientation: lines and columns of tables, plot origins ----
  // Orientation arguments: "effective" matches a table's NoOrientEff, "by number" its NoOrient3D; 0 matches every
  // table where so noted. Item numbers are the list's, from 1.
  bool isTracking() const;
  void DeleteMLTable(int32_t aNoItem);
  int32_t FirstTableInOrient(int32_t aNoOrient) const;
  // The first table of the orientation whose drawn rectangle holds the point (drawing metres), 0 when none.
  int32_t GetNoTableSel(int32_t aNoOrient, double aXMouse, double aYMouse) const;
  // The next table after aNoLastTable holding a module of global string aNoString, round to the first; 0: none.
  int32_t GetTableContainingAString(int32_t aNoString, int32_t aNoLastTable) const;
  int32_t GetNTablesSel() const;
  void ResetSelected();
  bool AllModOrientIdentical(int32_t aNoOrient) const;
  int32_t NTablesInOrient(int32_t aNoOrient) const;
  int32_t NLinesInOrient(int32_t aNoOrient, bool aOrientEff) const;
  // Free modules of the orientation's tables (by number, 0 all), of the selected tables only with aSelection.
  int32_t NModNotAttributedInTables(int32_t aNoOrient, bool aSelection) const;
  int32_t NoLigMin(int32_t aNoOrient, bool aOrientEff) const;  // 0 when no table
  int32_t NoLigMax(int32_t aNoOrient, bool aOrientEff) const;
  int32_t NoColMin(int32_t aNoOrient, int32_t aNoLine, bool aOrientEff) const;  // 1000 when no table
  int32_t NoColMax(int32_t aNoOrient, int32_t aNoLine, bool aOrientEff) const;
  int32_t NoTableBegLine(int32_t aNoOrient, int32_t aNoLine) const;
  int32_t NoTableEndLine(int32_t aNoOrient, int32_t aNoLine) const;
  double X3DRotOrigMin(int32_t aNoOrient) const;
  double Y3DRotOrigMin(int32_t aNoOrient) const;
  double PlotXMaxValue(int32_t aNoOrient) const;
  double PlotYMaxValue(int32_t aNoOrient) const;
  bool HasDomes(int32_t aNoOrient) const;
  bool IsOnlyDomes(int32_t aNoOrient) const;
  // The item of the orientation's table lowest on the drawing; without aAbsolute the tables already returned are
  // passed over. The table found is flagged returned.
  int32_t LowerYTable(int32_t aNoOrient, bool aAbsolute);
  // By effective orientation, then from the bottom of the drawing up.
  void SortTablesByYPlot();
  // Lines from the bottom of the drawing and columns from the left for every orientation, the tables standing
  // above one another in one column; ewMLA_TablesNotOnLine for tables given no line.
  tErrorRec SetNoLigNoCol();
  tErrorRec AlignColumns(int32_t aNoOrient);
  // The numbering's faults: a table without line or column, lines or columns out of order, a column twice in a
  // line, tables of one column that do not stand above one another.
  tErrorRec VerifColAlignment(int32_t aNoOrient) const;
  // The orientation's tables placed on the drawing from their scene origins, the lowest and leftmost 1 m from
  // the origin; with an axis scale (drawing metres per page millimetre, 0 none) the lines of tables at least
  // 5 mm apart (a dome's faces 1.2 mm).
  void SetPlotOrig(int32_t aNoOrient, double aAxisScale);
  // Whether item aNoItem counts in the extents of the drawing: while a print page is painted, only the tables
  // the page selects do.
  bool CountsOnDrawing(int32_t aNoItem) const;
  // The module lists of the opposite faces of domes put in reversed order (aInvert) or back in their own.
  void DomesInvertModulesList(bool aInvert);
  // Developer self-test of the numbering: the tables replaced by 50 tables of 9 x 4 m at random places of a grid
  // of 10 x 5 m pitch on 3 orientations (aSeed draws them), placed, sorted and numbered three times; the last
  // finding of the numbering (shown as a developer warning) is returned.
  tErrorRec SortTablesTest(uint32_t aSeed);
  // Sums of the tables' module columns (effective; by number for NColInAllTables), the fewest module rows of a
  // table (never above 100), the mean drawing height of a line's tables by column (0 without tables), the module
  // and shaded areas (m²), all by orientation, 0 all; the associated orientation of the orientation's main dome
  // face (0 when none).
  int32_t NModOnLines(int32_t aNoOrient) const;
  int32_t NLigInTablesMin(int32_t aNoOrient) const;
  int32_t NColInAllTables(int32_t aNoOrient) const;
  double YPlotOrigAver(int32_t aNoOrient, int32_t aNoLine) const;
  double ModulesArea(int32_t aNoOrient) const;
  double ShadedArea(int32_t aNoOrient) const;
  int32_t NoOrientAss(int32_t aNoOrient) const;
  // Passed on to every table in list order (the reports merged, the first error kept).
  void RAZShadeStates();
  tErrorRec UpdateAttrInInvCircuits();
  tErrorRec UpdateSubArrayPar();
  void ShiftTablesRight(int32_t aNoOrient, int32_t aNoLine, int32_t aNoColDeb, int32_t aShift);
  void ShiftTablesLeft(int32_t aNoOrient, int32_t aNoLine, int32_t aNoColDeb, int32_t aShift);
  double DOrigExt = 0;

  // ---- After reading, repairs ----
  // Once the whole variant is read: the modules' numbering repaired, the tables brought up to date with the
  // scene (when given) and the sub-arrays, older tracker tables turned, the attribution checked and the layout
  // initialised from the system. The first error met.
  tErrorRec Read_Finalize(TMLSceneLink* aScene);
  // A table whose modules have a row after one without is emptied (ewMLT_ModuleNoLigColError); the others sorted
  // and cleaned of doubles.
  tErrorRec CorrectCorruptedFile();
  // Each table's sub-array (the first for none, by its place for files that stored it) and its module's diodes.
  tErrorRec UpdateMLTablesFromSubArrays();
  // After the array was edited (aBefore: the array as it was before): a table of a sub-array of aBefore that is
  // gone, or whose module's length or width changed by more than 1 cm, loses its modules (its rectangle stays);
  // the other tables' modules follow their sub-array's strings to their new global numbers (a string beyond the
  // sub-array's new count leaves its modules without string); then the tables take their sub-arrays' module data,
  // the inverter circuits are derived again and the attributions they do not hold are cleared. The layout is
  // flagged edited when a module lost its place or its string or took another string number. IValue: the tables
  // emptied.
  // The modules placed and wired by the user are kept wherever the edit leaves them meaningful: a change of string
  // count in one sub-array renumbers the strings rather than clearing every table's wiring, which would throw
  // away the wiring of the sub-arrays the edit did not touch; and a table follows what the edit did to its
  // sub-array's module (before against after) so that a table drawn earlier with other modules is not emptied
  // by an edit that left its sub-array alone.
  tErrorRec UpdateFromArrayEdit(const TMainArray& aBefore);
  // The tables just read take the size of their modules when it differs slightly (then the scene's fields take
  // the tables' sizes, when a scene is given); big differences are reported.
  tErrorRec UpdateMLTablesInitialSizes(TMLSceneLink* aScene = nullptr);
  // Tracker tables of files before 7.0.0 on axes along the table: modules turned to the other orientation and the
  // grid turned by a quarter, each module's string going with it.
  void InvertTrackersModOrient();
  // The editor's copy of a table's filling parameters, and back.
  void StoreDlgFromTable(int32_t aNoTable);
  void RestoreTableFromDlg(int32_t aNoTable);

  // ---- Row and column edits over a whole scene field ----
  // Whether an edit of table aNoTable may go to every table of its scene field: asked of the user ("Yes"/"No")
  // when the field holds more than one; true without question otherwise.
  bool ExtendToObjectMessage(int32_t aNoTable);
  // The edit aFct (1 add a row, 2 add a column, 3 take a row away, 4 a column) applied to table aNoTable, or to
  // every table of its scene field (with the second halves of trackers).
  void ExtendToObjectExecute(int32_t aNoTable, int32_t aFct);

  // ---- Checks of the tables and modules ----
  // The first table whose module has no size.
  tErrorRec CheckPVModuleSizes() const;
  // The first table whose modules do not match it (its name as the context).
  tErrorRec VerifModulesMatchMLTables() const;

  // ---- Counts ----
  int32_t NOrientEff() const;
  // The orientation holds tables, every one the opposite half of a dome.
  bool IsOnlyDomeOpposite(int32_t aNoOrient) const;
  // Orientation 0: all tables.
  int32_t NModDefined(int32_t aNoOrient) const;
  int32_t NModAttributed(int32_t aNoOrient) const;
  int32_t NModInTable(int32_t aNoTable, int32_t aNoStrBeg, int32_t aNoStrEnd) const;
  int32_t NModInMainArray() const;
  int32_t NStringsDefined() const;
  // The array's modules of an orientation (its total for a tracking array or orientation 0).
  int32_t NModOfOrient(int32_t aNoOrient) const;
  int32_t NAvailModForOrient(int32_t aNoOrient) const;

  // ---- Inverter circuits (never stored: derived from the array) ----
  // Before a simulation (aOptions 0), after reading (bit 0), from the editor (bit 1) or the test bench (bit 2):
  // the tables from the scene when there are none, the construction check, the circuits from the array and the
  // modules' attributions registered again; stops at the first error or warning.
  tErrorRec InitializeFromSystem(int aOptions, TMLSceneLink* aScene);
  // One circuit per MPPT input of every sub-array with an inverter, numbered in array order, the modules'
  // attributions registered again; the state becomes mlDefInverters when the strings are defined.
  tErrorRec DefInvCircuits_FromMainArray();
  // Appended after the circuits already in the list, numbered by their position: one circuit per string of every
  // SolarEdge inverter (a string whose sub-array is missing gives none), one per used MPPT input of every Huawei
  // inverter (its first string and the next one of the sub-array when the input carries two). Mode icByInverter.
  tErrorRec DefInvCircuits_FromSEInverterList();
  tErrorRec DefInvCircuits_FromHWInverterList();
  // Every attributed module placed again at its string; IValue: the places left without a module.
  tErrorRec DispatchModulesAttrib();
  // The table takes the sub-array of the input its first wired module feeds, when that sub-array has the table's
  // orientation and module size.
  void AdoptSubArrayOfStrings(TMLTable& bTable) const;
  // Places a module on its string NoStringPar (the first free place) of the circuit covering it; false when no
  // circuit covers the string or the string is full.
  bool SetStringAttrib(TModule& bModule, int32_t aNoStringPar);
  // Modules attributed to a string no circuit holds them at are cleared; without circuits: the placed modules.
  int32_t CleanModulesAttributions();
  // Automatic attribution of every input with the attribution dialog's default settings (remaining rows,
  // horizontal, from the bottom left, left to right; tables one row, vertical), the user's own settings left as
  // they are. IValue: the modules attributed; efMLS_ModulesNotAttributed when modules stay without a string.
  // aSelectMode: the inputs, orientation or tables to fill (all by default). The inputs are derived from the array
  // first when there are none, and the modules left without string are reported: the callers (the sheds test
  // bench, a run's preparation) have no dialog that would show them.
  tErrorRec SetStringsAttributions(tSelectMode aSelectMode = smAll);
  // The attribution check: modules placed, missing, in excess, attributions the circuits do not hold, counts that
  // differ between tables and circuits.
  tErrorRec VerifStrAttributed(tErrOptions aOptions, TErrorCode aErrCodeBeg);
  TInvCircuit* InvCircuit(int32_t aNoInvCirc) const;
  // The input holding global string aNoStrGlob, none when no input does.
  TInvCircuit* InvCircuitByString(int32_t aNoStrGlob) const;
  // The first global string from aNoStrBeg on with a free place, on orientation aNoOrient (an input of a
  // tracking array, orientation 0, takes any) and of sub-array aNoSubArrayId (0: any); -1 when none.
  int32_t NextStringFree(int32_t aNoStrBeg, int32_t aNoOrient, int32_t aNoSubArrayId = 0) const;
  // The list of inputs (TInvCircuits) answers these; the layout passes them on for its callers.
  // The modules of global string aNoStrGlob moved to its first places, in their order.
  void CleanString(int32_t aNoStrGlob);
  // Whether a place of global string aNoStrGlob holds aModule.
  bool IsModuleAttrib(int32_t aNoStrGlob, const TModule* aModule) const;
  // Strings of the chosen inputs and of all inputs of orientation aNoOrient (0: all), modules of all inputs
  // (with aNoOrient, of their strings on that orientation), the first input of orientation aNoOrient or 0 (0: none).
  int32_t NStringSel(int32_t aNoOrient) const;
  int32_t NStringTot(int32_t aNoOrient) const;
  int32_t NModuleTot(int32_t aNoOrient) const;
  int32_t FirstInvOrient(int32_t aNoOrient) const;
  // Input aNoItem (from 1) freed; all inputs freed, the way they were built forgotten.
  void DeleteInvCircuit(int32_t aNoItem);
  void FreeAllInvCircuits();
  // Inputs chosen in the editor, of orientation aNoOrient (0: all).
  int32_t NInvSelected(int32_t aNoOrient) const;
  // Every module placed at input aNoInvCirc loses its string and place.
  void ClearInvCircuitAttrib(int32_t aNoInvCirc);
  // The aNoMPPT-th circuit of a sub-array (the first below 2); 0 when none.
  int32_t NoInvCircuitBySubArrayId(int32_t aNoSubArrayId, int32_t aNoMPPT) const;
  int32_t NoInvCircuitByInverter(int32_t aNoInverter, int32_t aNoMPPT) const;
  int32_t NoSubArray_FromString(int32_t aNoString) const;
  // The sub-array of global string aNoString; none for 0 or beyond the array's strings.
  TSubArray* SubArray_FromString(int32_t aNoString) const;
  // The first input (its number) holding module aNoModSubF of table aNoMLTable; 0 when none.
  int32_t NoInvCircuitByModule(int32_t aNoMLTable, int32_t aNoModSubF) const;
  int32_t NModSerieString(int32_t aNoString) const;
  int32_t NoOrientSubArray(int32_t aNoString) const;
  // Circuit places over all circuits: unattributed ones and all.
  int32_t NPlacesUnattributed() const;
  int32_t NPlacesTotal() const;
  // Shades of every table cleared (their states back to mlDefInverters at most), the areas reset.
  void ClearShades();
  // The modules of every table given their shade states; the shaded and total module areas of each orientation
  // (index 0 all) in ShadedAreaGlob and TotalAreaGlob. Gives the sum of the tables' shaded areas (m²).
  double SetShadesToModules();

  // ---- Fields ----
  // The table list, TMLTable each, numbered from 1. The list is the layout's own vector and its operations are
  // the layout's (deleting a table, counting their modules: NModDefined for the list's total, the free modules in
  // NModNotAttributedInTables): every caller reaches the tables through the layout, and the layout's own counts
  // of the same names come first.
  std::vector<std::unique_ptr<TObjPV>> MLTables;
  // The inputs, how they were built and the editor's choice among them.
  TInvCircuits InvCircuits{this};
  std::vector<std::string> InvModelsList;
  // The automatic string attribution with the user's settings, made the first time it is asked for; never copied
  // with the layout. Whoever makes it with the user's preferences frees it while these still exist.
  std::unique_ptr<TStringsAttrib> StringsAttrib;
  int32_t NOrientations = 1;
  int32_t NoOrientSel = 1, NoOrientSelA = 1, ActivePge = 0;
  int32_t NoMLTableSel = 1, NoMLTableSelA = 0, NoMLTableSelAA = 0;
  tModuleOrient ModOrientDlg = moUndef;
  uint8_t XFillPosDlg = 0, YFillPosDlg = 0;
  double ModSpacingXDlg = 0, ModSpacingYDlg = 0, RowPaddingDlg = 0;
  bool ShowSubModDlg = false, ShowNoStringDlg = false;
  tModLayoutState ModLayoutGlobState = mlNone;
  tSubFieldsOrigin SubFieldsOrigin = soNone;
  TDate DateOmbreM, DateombreMI;
  double HSol = 0, AzSol = 0;
  std::array<double, kMLNOrient + 1> GlobPl{}, DiffPl{}, AlbPl{}, TempMod{}, CosIncML{}, FOmbreDiff{}, FOmbreAlb{};
  int32_t NoInvMixed = 0, NoStrMixed = 0;
  std::array<double, kMLNOrient + 1> TotalAreaGlob{}, ShadedAreaGlob{};
  double ScaleFirst = 1.0;
  // The millisecond tick count when the layout was made (the editor takes it again when it opens).
  uint32_t DebTimeML = 0;
  // An outside shaded-module model the layout's electrical shading may use; not owned, not copied.
  TPVModuleShd* PVModuleExt = nullptr;
  bool EnablePrintOnReport = false;
  // The print pages, and the one being drawn (not owned) while PaintFromPrintForm is on.
  std::vector<std::unique_ptr<TMLPrintPage>> MLPrintPages;
  TMLPrintPage* ActualMLPrintPage = nullptr;
  bool PaintFromPrintForm = false;
  int32_t ShowNames = 2;
  // Developer test modes, 0 in normal use: bit 0 the test date, bit 1 the test irradiances, bit 2 the circuits'
  // test output (their string curves drawn again as points).
  int32_t TestML = 0;
  TDate DateOmbreTest;
  // The test output's plot zoom, module and circuit, and the test irradiances (W/m²) that the plane values give
  // with bit 1 of TestML.
  double ZoomTest = 10.0;
  int32_t NoModTest = 1, NoStrTest = 1;
  double GlobTest = 0, DiffTest = 0;
  // The test values set (2 January 2012, 17:30; 500 and 50 W/m²; module 2, circuit 1); of TestML only bits 1 and 2
  // survive, and only in debug mode with a day of shading factors computed by the scene (aSceneHasDayFactors).
  void SetTestConditions(bool aSceneHasDayFactors);
  // With bit 0 of TestML: the test date takes the shading hour's year, and the hour lies from it to less than
  // aNHeures (at least 1) hours after it.
  bool TestDate(double aNHeures);
  // Whether this layout has already said that a table's sub-modules have no corner grid (said once per layout,
  // and so once per run, whose layout is its own copy); the first call answers false and marks it said.
  bool SubModCornersWarned() const { return fSubModCornersWarned.exchange(true); }

 private:
  // InitializeFromSystem's steps, without its closing log line.
  tErrorRec InitializeFromSystemSteps(int aOptions, TMLSceneLink* aScene);
  static int OrientIndex(int aNoOrient) { return aNoOrient < 1 ? 1 : aNoOrient; }
  tModLayoutState fStateRead = mlNone;
  mutable std::atomic<bool> fSubModCornersWarned{false};
};

// What the layout needs of the near-shading scene, which lives in a layer above it: the tables built again
// from the scene's PV fields and the construction check against the scene.
class TMLSceneLink {
 public:
  virtual ~TMLSceneLink() = default;
  virtual tErrorRec UpDateMLTablesFromShdScene(TModuleLayout& bLayout, const std::string& aCaller) = 0;
  virtual tErrorRec VerifMLConstruction(TModuleLayout& bLayout, tErrOptions aOptions, TErrorCode aErrCodeBeg) = 0;
  // A new table's size from the scene's aNoChamp-th PV field (the last past their count) and that field's kind;
  // false when the scene holds no PV field.
  virtual bool SizeTableFromField(TMLTable& /*bTable*/, int32_t /*aNoChamp*/, tObjPVType& /*aKind*/) { return false; }
  // The SubArrayID of the sub-array whose modules suit the table's scene field, 0 when none.
  virtual int32_t GetNoSubArrayIdParent(TMLTable& /*bTable*/) { return 0; }
  // The table's sizes, modules and (for a polygon) outline written back into its scene field.
  virtual tErrorRec UpdateShdFieldFromMLTable(TMLTable& /*bTable*/) { return {}; }
  // Every scene field takes the sizes, modules and outlines of its tables.
  virtual tErrorRec UpdateShdSceneFromMLTables(TModuleLayout& /*bLayout*/) { return {}; }
  // The table that the table's scene field holds of its own modules (a polygonal field); none for another kind, a
  // field without one or a table whose field is gone.
  virtual const TMLTable* FieldOwnMLTable(const TMLTable& /*aTable*/) const { return nullptr; }
  // The scene's PV field of that creation number; none when there is no such field.
  virtual TObjPV* FieldByCreated(int32_t /*aNoCreated*/) const { return nullptr; }
};

// How a link to a scene object is made: the shading area, which owns the scene's class, registers it at start-up.
// Without one (or for an object that is no scene) a layout is finalised without its scene.
using TMLSceneLinkMaker = std::unique_ptr<TMLSceneLink> (*)(TObjPV& bScene);
void RegisterMLSceneLinkMaker(TMLSceneLinkMaker aMaker);
std::unique_ptr<TMLSceneLink> MakeMLSceneLink(TObjPV* bScene);

// Registers the layout and its tables with the object factory and the module lines of the tables' lists.
void RegisterModuleLayoutClasses();

}  // namespace tarvik
