#pragma once
// A table of the module layout: a rectangle of the scene's PV field in its own plane (x along the rows from the
// left edge, y up the table from its lower edge, metres), filled row by row with modules. Each module's
// sub-modules (the cells behind one bypass diode) are four-corner rectangles of a corner grid shared by the
// table's modules; the table's shade polygons give each corner a shade state, each sub-module its shaded corners
// and each module its shaded area, which the electrical shading of the inverter inputs reads.
//
// Stored form (a nested object "PVObject_N=pvMLTable" of the layout's "SubFields" list): the common tags, then
// "NoSubField", "NIdentical", "NoSubArrayPar", "NLigMod", "NColMod", "WPixPrint", "HPixPrint", "NoField3D",
// "NoTrackerFace", "NoShed3D", "NoField3DCreated", "ModLayoutState", "ModOrient", the three display booleans, the
// fill positions (rectangular tables) or the module origin (polygon tables), the spacings and row shift, the
// module list ("Modules, list of=N tModule", one line "Module_i=No,Lig,Col,String," each) and the outline of a
// polygon table ("SommetsRect"). Sizes, scene origins and the corner grid are not stored: the scene and the
// system give them again. Older files hold the untagged binary record (ReadLegacyBody).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/objects/obj_pv.h"
#include "components/iv_shading/shd_circuit_view.h"
#include "geometry/points.h"
#include "geometry/polygons.h"
#include "project/modulelayout/ml_sub_rect.h"
#include "util/core/bit_sets.h"
#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TMLSceneLink;
class TSubArray;
class TMainArray;
class TVariantScene;
class TPVModule;
class TMLTable;
class TModuleLayout;

// The numbers (from 1) of the left-bottom, right-bottom, right-top and left-top corners of one sub-module in its
// table's corner grid.
struct TSMCorners {
  int32_t LB = 0, RB = 0, RT = 0, LT = 0;
  int32_t Corner(int32_t aNoCorner) const;
};

// One module placed on a table, with its shade state: a rectangle of kind 2 of its table, whose place comes from
// its row and column in the table's grid.
class TModule final : public TSubRect, public TShdModuleView {
 public:
  explicit TModule(TMLTable* aTable = nullptr);
  std::string_view ClassName() const override { return "TModule"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  // The table holding the module: the rectangle's ParentMLTable, under the name the module's callers use.
  TMLTable*& Table = ParentMLTable;
  int32_t NoModule = 0, NoModLig = 0, NoModCol = 0;
  // Global string number (0: not attributed) and place in that string; the inverter circuit of that string
  // (set again by the circuits when they register their modules, never stored).
  int32_t NoStringPar = 0, NoModInString = 0, NoInvCircuitPar = 0;
  // Name: its place as a user reads it ("Row=2, Col=5" in the user's language), given when the table is filled.

  // The module's line of its table's list: "No,Lig,Col,String," and "Suppressed," when it is. Reading takes that
  // form, or the longer one of former versions (7 fields or more: No, Lig, Col, two ignored, String, one ignored,
  // inverter circuit, one ignored, OrigX, OrigY, hexadecimal colour, "TRUE" when suppressed).
  std::string WriteTagField() const;
  void ReadTagField(const std::string& aField);
  std::string WriteTagField() override { return std::as_const(*this).WriteTagField(); }
  std::string Description() const override { return WriteTagField(); }
  void ReadTagField(std::string& aField) override { ReadTagField(std::as_const(aField)); }
  // The longer line, which keeps the module's origin for an owner whose modules do not all lie on the places of
  // one grid: "No,Lig,Col,0,0,String,0,0,0,OrigX,OrigY,colour,TRUE|FALSE," (origin in m, 4 decimals, colour in
  // hexadecimal, the last field the suppressed flag).
  std::string WriteTagFieldWithOrigin() const;
  // Whether a stored line is of the longer form (it gives the origin).
  static bool IsTagFieldWithOrigin(std::string_view aField);
  // The module's record in the older untagged form: its rectangle's record (ReadLegacyRect), then eight integers
  // (two ignored, the string, one ignored, the inverter circuit, three ignored) and the rest of the line; with
  // aWithPlace (tables after 6.1.7) its row and column and the rest of that line. False when the stream failed.
  bool ReadLegacy(TDOSStr& aStream, bool aWithPlace);
  // In a table read from an older untagged file, that record (with the place when the table is newer than
  // 6.1.7; efIOF_ReadError when the stream fails); else the rectangle's tagged block.
  tErrorRec Read(TDOSStr& aStream) override;
  // The rectangle's bits but its name and size (1 colour, 2 kind, 3 suppressed, 6 and 7 the origin, at 0.001 m),
  // then 8 row, 9 column, 10 string, 11 inverter circuit.
  uint32_t IsEqual(const TModule& aRef) const;
  // Numbers, attribution, origin, outline and shade state (the table pointer stays).
  void CopyFrom(const TModule& aSource);
  // The rectangle's copy (it then belongs to aParentSubF), then the module's numbers, attribution and shade
  // state; nothing from none.
  void CopyInst(const TModule* aModuleExt, TMLTable* aParentSubF);
  // Shade state of each corner of the table's grid, from 1 (entry 0 unused): 0 outside every shade, else the
  // smallest point status over the shades (1 inside, 2 on an edge, 4 on a vertex).
  std::vector<uint8_t> CornerShadeState;
  // Shaded area of the module (entry 0) and of each sub-module (m²).
  std::vector<double> ShadedAreas;
  std::vector<bool> Penetrating;
  bool CornerShdElim = false;
  // 0 from the module's creation and again at each shade computation.
  double YShdMax = 0;

  // ---- String attribution ----
  // The module given global string aNoStrGlob (0 or less: none given) and a place in it at its input. Options:
  // 2 take the string's first free place, 4 with no string given take the next free string of the table's
  // orientation, 8 leave the current place first, 16 no warning for a module of another string, 32 no warning
  // when no string is given. IValue: the string's places still free, -1 when the string was full (the module
  // is then left without string).
  tErrorRec SetStringAttrib(uint32_t aOptions, int32_t aNoStrGlob);
  // Whether the module may take global string aNoStrGlob: an input holds it, on the table's orientation.
  tErrorRec VerifOrientAttrib(int32_t aNoStrGlob) const;
  // The module's place freed and its string cleared (aClean: kept for the callers that tidy the string).
  void ClearStringAttrib(bool aClean);
  bool IsInSelectedInvCircuit() const;

  // Lower-left corner in table coordinates: the grid position of its row and column.
  double GetOrigX() const;
  double GetOrigY() const;
  // The same for another column (row) of the module's grid; kOwnPlace: the module's own (0 left of the grid).
  static constexpr int32_t kOwnPlace = -100;
  double GetOrigX(int32_t aNoModCol) const;
  double GetOrigY(int32_t aNoModLig) const;
  // Length x width of the table's module; 0 with a developer warning when the table knows no module size.
  double ModuleArea() const;
  // The module's extent along x (y) in its table: its length (width) in landscape, the other in portrait, 0 for an
  // undefined orientation; 0 with a developer warning when the table knows no module size.
  double WidthInTable() const;
  double HeightInTable() const;
  // One sub-module's share of the module's area (0 without sub-modules), m².
  double SubModuleArea() const;
  // Its outline from its grid place, counter-clockwise from its lower-left corner: Sommets in table coordinates,
  // SommetsLayout the same until the drawing moves it; an undefined orientation of the table becomes landscape.
  // Without a table or a module size: a developer warning, and the outline stays as it was.
  void ConstruitRect() override;

  // Shade states and areas of the module from its table's shades; the shaded area (m²).
  double GetShadeArea();
  void RazShadeState();
  int32_t CornerShaded(int32_t aNoSubMod, int32_t aNoCorner) const;
  void SetCornerShaded(int32_t aNoSubMod, int32_t aNoCorner, int32_t aValue);
  int32_t NCornerShaded(int32_t aNoSubMod) const override;
  int32_t NSubModShaded() const;
  uint64_t SubModShadeState() const override;
  double ShadedAreaFromCorners(int32_t aNCornerShd) const;
  double ShadedAreaFromShades(int32_t aNoSubMod);
  double ShadedAreaMod() const;
  double ShadingFactorMod() const;

 private:
  uint8_t& State(int32_t aNoPoint);
  uint8_t StateOf(int32_t aNoPoint) const;
  const TSMCorners* Corners(int32_t aNoSubMod) const;
};

// The modules of one table, in list order (numbered from 1). The table owns its one list (its Modules) and the
// list owns its modules; the list knows its table and, for a table of a layout, that layout. It holds TModule
// itself rather than deriving from the rectangles' list (TSubRects), so that its callers get modules without casts.
class TModules : public std::vector<std::unique_ptr<TModule>> {
 public:
  using Base = std::vector<std::unique_ptr<TModule>>;
  explicit TModules(TModuleLayout* aModuleLayout = nullptr, TMLTable* aMLTable = nullptr)
      : ModuleLayout(aModuleLayout), MLTable(aMLTable) {}
  TModules(const TModules&) = delete;
  TModules& operator=(const TModules&) = delete;
  // The modules replaced by aModules (the list's table and layout stay).
  TModules& operator=(Base&& aModules) {
    Base::operator=(std::move(aModules));
    return *this;
  }

  TModuleLayout* ModuleLayout;
  TMLTable* MLTable;

  // Module NoItem (from 1); none outside the list.
  TModule* Module(int32_t NoItem) const;
  // The first module of row aNoLig and column aNoCol; none when there is none, or when it is suppressed and
  // SupprElim is set.
  TModule* ModuleByLigCol(int32_t aNoLig, int32_t aNoCol, bool SupprElim) const;
  // Modules not suppressed; modules given a string (suppressed ones included); modules not suppressed without a
  // string.
  int32_t NModDefined() const;
  int32_t NModAttributed() const;
  int32_t NModNotAttributed() const;
  // Over the modules not suppressed: the largest row (0 without any), the smallest (from 1000) and the largest
  // (from 0) column of row aNoLig (0: of any row), the smallest string number in 1..999 (0 without any) and the
  // largest string number (0 without any).
  int32_t NoLigMax() const;
  int32_t NoColMin(int32_t aNoLig) const;
  int32_t NoColMax(int32_t aNoLig) const;
  int32_t NoStringMin() const;
  int32_t NoStringMax() const;
  // Module aNoModule (from 1) freed, then every module numbered by its place (also when none was freed).
  void DeleteModule(int32_t aNoModule);
  // Every module freed, from the last one.
  void FreeAll();
  // Every module's drawing outline: its table outline moved by aPOrig.
  void Positions(const TPoint2D& aPOrig);
  // A module of a polygon table created at a point of the table's plane, and the modules sorted by row and
  // column with doubles removed: the table's operations (none without a table).
  TModule* CreateModule(double aXMouse, double aYMouse);
  tErrorRec SortAndCleanModules();
  // The list emptied, then for every module i of aModulesExt a new present module of this list's table numbered
  // i with the source's row, column and string (a suppressed source module comes back present).
  void CopySpe(const TModules& aModulesExt);
  // The list emptied, the source's table and layout taken, and a copy of every source module appended, each
  // belonging to aMLTableParent (the owning table then takes the list as its own).
  void CopyInst(const TModules& aModules, TMLTable* aMLTableParent);
  // The count as a real, then every module's full tagged block (its rectangle's tags up to "End of TSubRect").
  // Returns the bytes written.
  int Write(TDOSStr& S) const;
  // For a table newer than 6.1.7 (nothing before: those tables' modules come only with their own record): the
  // count, a real rounded, then that many modules of kind 2 appended, each numbered after the last one and read
  // by its own Read (the older record in a table read from an older file, else the tagged block Write gives).
  // efIOF_ReadError for a count the rest of the stream cannot hold; a module's failure ends the reading.
  tErrorRec Read(TDOSStr& S);
};

class TMLTable : public TObjPV {
 public:
  explicit TMLTable(TObjPV* aParent = nullptr, int32_t aNoMLTable = 0, int32_t aNoSubArrayPar = 0);
  TMLTable(const TMLTable&) = delete;
  TMLTable& operator=(const TMLTable&) = delete;
  std::string_view ClassName() const override { return "TMLTable"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void SetTagList(int aOptions) override;
  tErrorRec ReadBody(TDOSStr& aStream) override;
  tErrorRec ReadLegacyBody(TDOSStr& aStream) override;
  // The whole table, its modules included.
  void CopyInst(const TObjPV& aSource) override { CopyInst(aSource, true); }
  // The table's fields from NoMLTable to RowPadding (scene numbers, sizes, module settings, display, grid and
  // filling parameters), its outline and its shades; its modules only with aCopyModules (else it keeps its own).
  // The selected module is none; the sub-module corners, the scene areas and the shading options are not copied.
  void CopyInst(const TObjPV& aSource, bool aCopyModules);
  // Only the settings the editor shares between tables: the scene orientation and kind, the size, the module
  // orientation and diodes, the spacings and the fill positions (nothing from none).
  void CopyTableDlg(const TMLTable* aMLTable);
  // Bits: 8 NoField3D, 9 NoField3DCreated, 10 NoShed3D, 11 NoOrient3D, 12 MainWidth, 13 MainHeight, 14 the
  // spacings, 15 the module origin or the row padding, 16 the fill positions, 17 the module orientation,
  // sub-module layout or diodes, 20 one table without modules, 21 the module counts, 22 a module's own
  // difference; polygon tables (this one): 24 one without outline, 25 the vertex counts, 26 the outline.
  // aEpsi: the tolerance of lengths, m.
  uint32_t IsEqualTable(const TMLTable& aRef, double aEpsi = 0.02) const;
  uint32_t IsEqual(const TObjPV& aRef, uint32_t aCalculMask = 0xFFFFFFFFu, bool aCompareComment = true) const override;
  // The layout holding the table (none when its parent is not a layout).
  TModuleLayout* Layout() const;
  // The layout's PV array and near-shading scene (the scene as the variant's narrow view, its own type living in
  // the shading layer above); none without a layout.
  TMainArray* MainArray() const;
  TVariantScene* ShdScene() const;
  // The table is the layout's selected one.
  bool isMainSelected() const;
  // The PV module the table carries: its sub-array's, else (with an array) that of sub-array 1, else the
  // layout's outside model (PVModuleExt); none without a layout.
  const TPVModule* PVModule();
  // The scene's PV field the table belongs to (by its creation number); none without a scene or a field.
  TObjPV* Field3DParent() const;

  int32_t NoMLTable = 0;
  int32_t NoField3DCreated = 0, NoTrackerFace = 0, NoField3D = 0, NSheds3D = 1, NoShed3D = 0, NoOrient3D = 0;
  tObjPVType FieldObjType = pvNone;
  double X3DOrig = 0, Y3DOrig = 0, X3DRotOrig = 0, Y3DRotOrig = 0;
  int32_t NoSubArrayPar = 0;
  bool IsThinFilm = false;
  tModLayoutState ModLayoutState = mlNone;
  bool IsSelected = false;
  double XPlotOrig = 0, YPlotOrig = 0;
  int32_t NoLigTable = 0, NoColTable = 0;
  bool ShowModules = false, ShowSubMod = true, ShowNoString = true;
  int32_t WPixPrint = 640, HPixPrint = 480;
  double RowPadding = 0;
  TPoly2D TableSummits;
  double ActiveArea3D = 0, ShadedArea3D = 0;
  // Told by the field kind rather than flag bit 4: a read sets the kind from the bit and the scene link sets both,
  // but a polygon field's own copy of its table is given the kind alone.
  bool IsPolyMLTable() const { return FieldObjType == pvShdArrayPoly; }
  // The rectangle's outline (0,0)-(MainWidth,MainHeight); a polygon table keeps its own.
  void ConstructTable();
  int32_t NModulesDef() const;
  int32_t NModulesAttr() const;
  // Modules not suppressed without a string.
  int32_t NModulesNotAttr() const { return Modules.NModNotAttributed(); }
  // The table's own state from its size, its modules and their attribution (the stored state kept from the
  // shades on while every module stays attributed).
  tModLayoutState UpDateModLayoutState();
  // The smaller (larger) of aModLayoutState and the table's state; nothing changes.
  tModLayoutState MinModLayoutState(tModLayoutState aModLayoutState) const {
    return ModLayoutState < aModLayoutState ? ModLayoutState : aModLayoutState;
  }
  tModLayoutState MaxModLayoutState(tModLayoutState aModLayoutState) const {
    return ModLayoutState > aModLayoutState ? ModLayoutState : aModLayoutState;
  }
  // Modules (suppressed ones included) of global string aNoString.
  int32_t HasNStrings(int32_t aNoString) const;
  // The module and the shade polygon selected in the editor (0: none).
  int32_t NoModuleSel = 0, NoShadeSel = 0;

  // Size of the table and of its modules (the PV module's length and width), m.
  double MainWidth = 10, MainHeight = 5;
  double ModLength = 0, ModWidth = 0;
  tModuleOrient ModOrient = moLandScape;
  int32_t NDiodes = 3;
  tSubModLayout SubModLayout = slNotDef;
  int32_t NLigMod = 0, NColMod = 0;
  // Where the block of modules sits: 1 left (bottom), 2 centred, 3 right (top).
  uint8_t XFillPos = 2, YFillPos = 2;
  double XModOrig = 0, YModOrig = 0;
  // Gaps between neighbouring modules along x and y, m. A new table takes 2 cm, not 4: the gap the scene's
  // fields give by default and the one a stored table without its spacings reads back with, so that the tables the
  // editor makes for a stored or demonstration variant hold the modules its fields were sized for.
  double ModSpacingX = 0.02, ModSpacingY = 0.02;
  // Exact shaded areas from the shade polygons (else from the shaded corners).
  bool UsesLinShadings = false;
  // Average width of the modules' bottom cells in the scene (m), -9999 without a scene: the thin-strip rule.
  double BottomCellWidthAver = -9999;

  TModules Modules{nullptr, this};
  std::vector<TPoint2D> SubModCorners;
  // The corner grid emptied (the sub-modules' corner numbers follow at the next build).
  void FreeSubModCorners() { SubModCorners.clear(); }
  // Every module's drawing outline: its table outline moved by aPOrig.
  void Positions(const TPoint2D& aPOrig);
  // The table emptied: its shades, sub-module corners, modules (the circuits forget them) and outline.
  void FreeAll();
  std::vector<TSMCorners> SubModNoCorners;
  std::vector<TPoly2D> Shades;

  // The module's length and width as the table measures it: its PV module's effective sizes once they are known
  // (ModLength, ModWidth), a common 1.65 x 1.0 m module before, so that the table's rows and columns stay defined
  // while the system is incomplete. HasModuleSize tells whether the real module is known.
  static constexpr double kModLengthDefault = 1.65, kModWidthDefault = 1.0;
  double ModLengthEff() const { return ModLength > 0 ? ModLength : kModLengthDefault; }
  double ModWidthEff() const { return ModWidth > 0 ? ModWidth : kModWidthDefault; }
  // The module's extent along x and y as it lies in the table; 0 for an undefined orientation.
  double ModWidthInTable() const {
    return ModOrient == moLandScape ? ModLengthEff() : ModOrient == moPortrait ? ModWidthEff() : 0.0;
  }
  double ModHeightInTable() const {
    return ModOrient == moLandScape ? ModWidthEff() : ModOrient == moPortrait ? ModLengthEff() : 0.0;
  }
  bool IsTwinLayout() const;
  // Sub-modules of one module: 2 x NDiodes halves for twin layouts.
  int32_t NSubModules() const;

  // Rows and columns the rectangle holds (1 cm of tolerance); for a polygon table its largest module row and
  // column (0 without modules).
  int32_t GetNLigMod() const;
  int32_t GetNColMod() const;
  // As many rows and columns of modules as the table holds, numbered row by row from the bottom; the strings and
  // suppressed flags of the modules whose row and column remain are kept. With aDlgParams the editor's filling
  // parameters are taken first. A polygon table holds the modules its outline holds (FillModulesPoly). The
  // state becomes at least mlSetModules.
  tErrorRec FillModules(bool aDlgParams = false);
  // A polygon table filled from scratch: its size from its outline (TableSummits, its smallest x and y at 0), the
  // first place found from the lower left in 1 cm steps, then every place of the grid (each row shifted by
  // RowPadding) whose module's four corners lie within the outline (2 cm tolerance); column numbers keep gaps.
  // efMLF_TablePolyTooSmall without a place for one module; nothing for an outline of fewer than 3 vertices.
  tErrorRec FillModulesPoly();
  // Whether the table knows its module's size (not before its sub-array's module is read).
  bool HasModuleSize() const;
  // Every module's rectangle built again from its grid place (its origin, size and outline), in list order.
  void ConstructAllRects();
  // The table shrunk to its modules (their block at the origin); RValue the larger change of width or height.
  // Nothing before the modules are set, or when the identical tables of the scene field would no longer match.
  // With aUpdateShdField the scene field takes the table's new size.
  tErrorRec AdjustTableToModules(bool aUpdateShdField);
  // Whether the module block of this table has the size of that of every other table of its scene field (and of
  // the other half of its dome) within 0.1 %.
  bool IsSameMainSizeInArray() const;
  // A row (column) of modules added to or taken from the top (right) of a rectangular table, the block then at
  // the origin; the strings and suppressed flags of the modules whose place remains are kept. Taking away leaves
  // at least one row (column).
  void AddRowOfModules();
  void AddColumnOfModules();
  void SupprRowOfModules();
  void SupprColumnOfModules();
  // Rows and columns without a module in use: ewMLF_SupprModulesColumn (Line) with the number of the last one
  // found. Bits of aOptions: 1 shrink the table by one column and one row, 2 then adjust it to its modules, 3 let
  // that adjustment write the scene field. Tables of the scene's fixed kinds (polygons, sheds, sun shields,
  // trackers, domes) keep their size: the advice tells so.
  tErrorRec VerifSuppressed(uint32_t aOptions);
  // The first module (in list order) whose rectangle holds the point, edges included; suppressed ones only with
  // aAcceptSuppr. 0 when none.
  int32_t GetNoModuleSel(double aXMouse, double aYMouse, bool aAcceptSuppr) const;
  // For placing modules by hand on a polygon table: 1 when the point is on a module (its row and column), 2 when
  // on the free place beside one (that place), 1 for a place of a new top row; 0 when none.
  int32_t GetNoModExtSel(double aXMouse, double aYMouse, int32_t& bNoLigSel, int32_t& bNoColSel) const;
  // The scene field of this table takes its size, module orientation, spacings and module counts (nothing
  // without a scene).
  tErrorRec UpdateShdFieldFromMLTable();
  TModule* Module(int32_t aNoModule);
  // The first module at that row and column, suppressed ones included; none when none.
  TModule* ModuleByLiCol(int32_t aNoLig, int32_t aNoCol) const;
  void BuildSubModulesCorners();
  // The outline of sub-module aNoSubMod, moved to module aNoModule when above 0; empty without a corner grid
  // (a developer warning, once per layout: the hourly shading asks again and again).
  TPoly2D CreateSubModule(int32_t aNoSubMod, int32_t aNoModule) const;

  // ---- Extent on the layout drawing, overlaps and gaps with another table (none: neutral results) ----
  double XPlotRight() const { return XPlotOrig + MainWidth; }
  double YPlotTop() const { return YPlotOrig + MainHeight; }
  // Whether the plot ranges meet (touching counts), or their left (bottom) ends lie within 0.5 m.
  bool IsXPlotOverlap(const TMLTable* aOther) const;
  bool IsYPlotOverlap(const TMLTable* aOther) const;
  // The common length of the ranges; when they do not overlap, -1 when this table lies right of (above) the
  // other, -2 when left of (below) it.
  double XOverlap(const TMLTable* aOther) const;
  double YOverlap(const TMLTable* aOther) const;
  // From this table's top to the bottom of the table above (negative when they overlap).
  double DistYTables(const TMLTable* aTableSup) const;
  // Every vertex of the shade within the table widened by aTol (none: true).
  bool IsInterior(const TPoly2D* aShade, double aTol) const;
  // The same with the other table named by its list number in the layout.
  bool IsXPlotOverlap(int32_t aNoTable) const;
  bool IsYPlotOverlap(int32_t aNoTable) const;
  double XOverlap(int32_t aNoTable) const;
  double YOverlap(int32_t aNoTable) const;
  double DistYTables(int32_t aNoTableSup) const;
  double ShadedArea() const;
  // The area of module 1 times the modules not suppressed (m²), 0 without modules.
  double ModulesArea() const;
  // The translated name of the table's field kind (sheds, sun-shields, trackers, domes; plural with aPluriel),
  // empty for other kinds.
  std::string SubFieldName(bool aPluriel) const;
  // The table's label: 1 its comment; 2 (with the plural field kind first) and 4 the orientation (with more than
  // one), row and column by short words, 3 by their letters; "Undef pos." without a place; empty for others.
  std::string TableName(int32_t aOption) const;

  // ---- The two halves of a dome (flag bits 5 main face, 6 opposite face) ----
  static constexpr int kBitDomeMain = 5, kBitDomeOpposite = 6, kBitLowerYFound = 2, kBitModInverted = 7;
  bool IsDomeMainOrient() const { return ((Calcul >> kBitDomeMain) & 1u) != 0; }
  bool IsDomeOpposite() const { return ((Calcul >> kBitDomeOpposite) & 1u) != 0; }
  bool isModInverted() const { return ((Calcul >> kBitModInverted) & 1u) != 0; }
  // The polygon was modified in the scene (flag bit 3).
  static constexpr int kBitPolyModifiedIn3D = 3;
  bool isPolyModifiedIn3D() const { return ((Calcul >> kBitPolyModifiedIn3D) & 1u) != 0; }
  // The module list reversed (first and last exchanged, and so on) when aInvert differs from isModInverted,
  // which then takes aInvert.
  void InvertModulesList(bool aInvert);
  // The list number of the other half of the dome (0 when none), its orientation, and the orientation this table
  // counts in: the main half's for an opposite half that has one.
  int32_t NoMLTableAss() const;
  int32_t NoOrientAss() const;
  int32_t NoOrientEff() const;
  // The table next to this one in the line and column grid of its orientation; with aSelected the first selected
  // one further in that direction (diNone: the table at this table's own place).
  TMLTable* NextTable(tFillingDirection aDirection, bool aSelected) const;

  // ---- First sizing ----
  // A new table sized from the scene's aNoChamp-th PV field (the last past their count) with as many rows and
  // columns of landscape modules as it holds, named by the field's kind; without PV field in the scene, named by
  // the collector plane and, for the first table, sized for all the selected sub-array's modules (per shed for
  // sheds and sun shields) in a block no taller than the plane's aspect allows. Nothing without a selected
  // sub-array.
  void InitInstSF(int32_t aNoChamp, TMLSceneLink* aScene = nullptr);
  // "Area of Shed #n", "Area of Sun-shield #n", "Area of Tracker #n" or "Area of SubField #n" by the plane.
  std::string CommentDefault(int32_t aNoSubField) const;

  // ---- Ties with the system ----
  // The sub-array taken again from the string of module 1 when it differs (efGEN_Err naming the change).
  tErrorRec UpdateSubArrayPar();
  // The sub-array whose modules the table carries: the one of SubArrayID NoSubArrayPar, else the one the first
  // attributed module's string belongs to through its inverter circuit (NoSubArrayPar then follows it); none
  // without a PV array or when no module is attributed.
  TSubArray* SubArrayPar();
  // The circuits forget this table's modules and the attributed ones are placed again at their strings.
  tErrorRec UpdateAttrInInvCircuits();
  // The circuits' places held by the modules of this table are freed (before the modules themselves go).
  void ForgetModulesInCircuits();

  // ---- Module grid ----
  // The largest row, and the largest column (of row aNoLig, or of every row for 0), of the modules in use.
  int32_t ModNoLigMax() const;
  int32_t ModNoColMax(int32_t aNoLig = 0) const;
  // The module at a row and column, a suppressed one counting as none.
  TModule* ModuleInUseAt(int32_t aNoLig, int32_t aNoCol) const;
  // The modules ordered by row, then column; of two at one place the first goes (ewSHD_ModulesDoubled).
  tErrorRec SortAndCleanModules();
  // The module removed (its place at the inputs freed) and the others numbered by their position.
  void DeleteModule(int32_t aNoModule);
  // A module placed by hand at row aNoLig, column aNoCol (a free place of a polygon table), its origin on the grid;
  // the list kept in row and column order. Nil when the place is taken.
  TModule* CreateModule(int32_t aNoLig, int32_t aNoCol);
  // A module placed by hand at the point (aXMouse, aYMouse) of a polygon table (table coordinates) where there is
  // none, suppressed or not: its row and column from the point on the grid, then the list sorted and cleaned
  // (the grid shifted for a point left of or below it). Nil otherwise.
  TModule* CreateModule(double aXMouse, double aYMouse);
  // The module at a row and column (nil when none; with aSupprElim also when it is suppressed).
  TModule* ModuleByLigCol(int32_t aNoLig, int32_t aNoCol, bool aSupprElim) const;
  // Of the modules in use: the largest row (0: none), the smallest (from 1000) and largest (from 0) column of row
  // aNoLig (0: any row), the smallest string in 1..999 and the largest string (0: none).
  int32_t NoLigMax() const;
  int32_t NoColMin(int32_t aNoLig) const;
  int32_t NoColMax(int32_t aNoLig) const;
  int32_t NoStringMin() const;
  int32_t NoStringMax() const;
  // Free modules: without string and not suppressed.
  int32_t NModNotAttributed() const;
  // Extent of the modules in use, table coordinates (0 without modules).
  double ModXMin() const;
  double ModXMax() const;
  double ModYMin() const;
  double ModYMax() const;
  // The modules' strings cleared (the circuits' places freed) and the walk of the automatic attribution reset.
  void ClearModulesAttrib();
  void ClearLiColAttrib();
  // Where the automatic attribution stands in this table: the current place and the begin place of the current
  // string (0: the table not entered yet, -1 unset), its directions (+1 or -1) and the rows a string spans.
  int32_t NoLigModAttr = 0, NoColModAttr = 0, NoLigBegStr = 0, NoColBegStr = 0;
  int32_t DirHorizModules = 1, DirVertModules = 1, WidthGroupEff = 1;

  // ---- Outline of a polygon table ----
  // The union of the modules' rectangles, each widened over the spacing towards its neighbours on the right and
  // above (not into a corner without a module); a module with no neighbour among the eight around it is taken
  // out of a table of several. TableSummits becomes the union as one outline (empty without modules): groups of
  // modules apart from one another and holes are joined to it by bridges without area.
  tErrorRec BuildPolyEnvelope();
  // Every vertex of the outline within aDistMax (m) of some module's corner; true without outline.
  bool IsPolyEnvelopeMatching(double aDistMax) const;

  // The modules' checks against the table: a PV module with sizes, the modules within and filling the table,
  // a polygon table's outline matching its modules.
  tErrorRec VerifModulesMatchMLTable() const;
  // The table's rectangle against one module of its orientation (2 cm, or half a spacing and 1 cm, of tolerance):
  // efMLF_TableSizesLTModule with both sizes when the module does not fit; nothing for a polygon table.
  tErrorRec VerifTableHoldsAModule() const;

  // ---- Shading factors of the table's modules at the last computed sun position (none without a layout) ----
  // Each module an input holds stands for 1/NModTotal of that input's powers (W); the table's orientation is its
  // NoOrient3D (at least 1). PmppShaded_SF's count is that of the distinct inputs among the modules.
  double PmppGlEff_SF() const;
  double PmppShdLin_SF() const;
  RealI PmppShaded_SF() const;
  double PmppBase_SF() const;
  RealI FactShd_Global() const;
  double FactShd_Beam_Lin() const;
  RealI FactShd_Beam_Elec() const;
  double RelLoss_Beam_Lin() const;
  RealI RelLoss_Beam_Elec() const;

  // Shades: the shaded module area (m²) after giving every module its states.
  double SetShadesToModules();
  void RAZShadeStates();
  void ClearShades();
  void DeleteShade(int32_t aNoShade);
  const TPoly2D* Shade(int32_t aNoShade) const;
  // Whether shade aNoShade is absent or still the rectangle a new shade starts as: a quarter of the table at its
  // origin, within 0.01 m.
  bool IsShadeInit(int32_t aNoShade) const;
  // Editing the selected shade (NoShadeSel): a point (within the table) inserted before its vertex aNoPoint, or
  // vertex aNoPoint deleted while more than a triangle is left.
  void AddShadingPoint(int32_t aNoPoint, double X, double Y);
  void RemoveShadingPoint(int32_t aNoPoint);
  double ShadeWidth() const;

 private:
  const TMLTable* MLLinksOther(int32_t aNoTable) const;
  void ResetBeforeRead();
  // What every read ends with: defaults for what the file lacks (flag bits 16 to 19 tell what it held), the
  // polygon kind, the state mlDefRect and the outline.
  void FinishRead(tErrorRec& aRec);
  // The module lines of the stored list while it is written or read.
  std::vector<std::unique_ptr<TTaggedObject>> fModuleLines;
  // The missing corner grid said, for a table outside a layout.
  mutable std::atomic<bool> fSubModCornersWarned{false};
};

// An element of a stored module list (kind toMLModule) holding one module line; its WriteTagField gives the line.
std::unique_ptr<TTaggedObject> NewMLModuleLine(std::string aLine);
// A polygon in the older untagged form: its vertex count, X and Y of each vertex, then the record end. False,
// with the polygon empty, when the count is more than the rest of the stream can hold.
bool ReadLegacyPoly2D(TDOSStr& aStream, TPoly2D& bPoly);

// The colour ($BBGGRR) of a string number on the drawings and in the scene: $FFE0C0 for 0, else one of ten, strong
// or pale, by the number's place in a cycle of ten (negative numbers wrap).
uint32_t StringNumberColor(int32_t aNoString, bool aPale);

// Status of a point against a polygon: 1 inside, 2 on an edge, 4 on a vertex, 8 outside.
uint8_t PolyPointStatus(const TPoly2D& aPoly, const TPoint2D& aPoint);

}  // namespace tarvik
