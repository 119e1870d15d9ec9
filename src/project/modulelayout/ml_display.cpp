/*
 * Writes the module layout, its tables, modules, inverter circuits and filling settings as plain
 * text, with one DisplayStr overload for each kind of object. The second argument is a bit mask: a
 * set bit appends its block of text, in rising order of the bits, and a bit without a block adds
 * nothing. Larger objects build on the smaller ones: the module list asks each module for its bit
 * 8 block, and the table list hands its mask down to each table. Numbers pass through the small
 * Mld helpers at the top, and line ends come from kMldEol. No state is kept between calls.
 */
#include "project/modulelayout/ml_display.h"

#include <algorithm>

#include "base/objects/commercial.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/ml_sub_rect.h"
#include "project/modulelayout/ml_table.h"
#include "project/modulelayout/module_layout.h"
#include "project/modulelayout/module_layout_factors.h"
#include "project/modulelayout/strings_attrib.h"
#include "project/orientation/coll_plane.h"
#include "project/scene_link/variant_scene.h"
#include "project/variant/vcalcul.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/string_utils.h"
#include "util/core/object_utils.h"
#include "util/tags/enum_codes.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// A plain pointer, so it can't be added to a string literal: an expression that starts with it and
// a literal has to wrap one of them in std::string first, as many lines below do.
constexpr const char* kMldEol = "\r\n";

// The width comes second here but third in MldR, after the decimals: MldI(v, 7) and MldR(v, 2, 7)
// both ask for a field of 7.
std::string MldI(int32_t v, uint8_t w = 0) { return IntStr(v, w); }
// Plain ReStr, never with thousands separators: a "12,345" would split a field of the layout's semicolon-separated
// rows and read as another number once pasted.
std::string MldR(double v, uint8_t dec, uint8_t w = 0) { return ReStr(v, w, dec); }

// Lines x columns of a module's corner grid by its sub-module arrangement and orientation.
void MldGridSize(tSubModLayout aLayout, bool aLandscape, int32_t d, int32_t& bLines, int32_t& bCols) {
  // d sub-modules side by side share their inner edges, so they need d + 1 rows of corners one way
  // and 2 the other. The twin layouts take 3 that other way, for the extra row of corners in the
  // middle. An arrangement not listed gets a 1 x 1 grid.
  int32_t a = 1, b = 1;  // lines x columns in landscape
  switch (aLayout) {
    case slNotDef:
    case slInLength:
    case slShingledCells:
      a = d + 1, b = 2;
      break;
    case slInWidth:
      a = 2, b = d + 1;
      break;
    case slTwinHalfCells:
    case slTwinHalfCells4:
    case slTwinThrdCells5:
    case slTwinThrdCells6:
      a = d + 1, b = 3;
      break;
    default:
      bLines = bCols = 1;
      return;
  }
  // Portrait swaps the two counts. With slInLength and d = 3, landscape gives 4 lines x 2 columns
  // and portrait 2 lines x 4 columns.
  bLines = aLandscape ? a : b;
  bCols = aLandscape ? b : a;
}

// A polygon by its own description, one vertex a line, 3 decimals.
std::string MldPoly(const TPoly2D& aPoly) { return aPoly.DisplayStr(1, 3); }

// A text left-aligned in a field of aWidth characters, cut when longer.
std::string MldLeft(const std::string& aText, size_t aWidth) {
  // The width is counted in bytes, as std::string does. An empty text gives aWidth blanks, so that
  // what follows still starts in the same column.
  std::string s = aText.substr(0, aWidth);
  s.resize(aWidth, ' ');
  return s;
}

}  // namespace

// Bits 1 and 2 both write Kind, on a line of its own or within the current line. Bit 4 adds size
// and origin, bit 5 the corner polygon; bit 3 has no block.
std::string DisplayStr(const TSubRect& aRect, int32_t aOpt) {
  std::string s;
  const std::string kind = MldI(aRect.Kind);
  if ((aOpt & 1) != 0) s += aRect.Name;
  if ((aOpt & (1 << 1)) != 0) s += std::string(kMldEol) + "Kind = " + kind;
  if ((aOpt & (1 << 2)) != 0) s += ", Kind = " + kind;
  // A module's size is the one it takes in its table.
  const TMLTable* t = aRect.Kind == TSubRect::kKindModule ? aRect.ParentMLTable : nullptr;
  // The rectangle's own size serves for the other kinds, and also for a module whose ParentMLTable
  // is null.
  const double w = t != nullptr ? t->ModWidthInTable() : aRect.RectWidth;
  const double h = t != nullptr ? t->ModHeightInTable() : aRect.RectHeight;
  if ((aOpt & (1 << 4)) != 0)
    s += std::string(kMldEol) + "Width = " + MldR(w, 3) + ", Length = " + MldR(h, 3) +
         kMldEol + "OrigX = " + MldR(aRect.OrigX, 3) + ", OrigY = " + MldR(aRect.OrigY, 3);
  if ((aOpt & (1 << 5)) != 0) s += std::string(kMldEol) + MldPoly(aRect.Sommets);
  return s;
}

// A module may have no table. Bits 1 and 2 then write 0 as its sub-array, while bits 4 and 8,
// which need the table's orientation and layout, write nothing.
std::string DisplayStr(const TModule& aModule, int32_t aOpt) {
  std::string s;
  const TMLTable* t = aModule.Table;
  const std::string kind = MldI(aModule.Kind);
  if ((aOpt & 1) != 0) s += aModule.Name;
  if ((aOpt & (1 << 1)) != 0)
    s += std::string(kMldEol) + "Kind = " + kind + kMldEol + "NoSubArrayPar = " +
         MldI(t != nullptr ? t->NoSubArrayPar : 0) + kMldEol + "NoStringPar = " + MldI(aModule.NoStringPar) + kMldEol;
  // The short form of the block above: the same numbers on one line, with the circuit number
  // added.
  if ((aOpt & (1 << 2)) != 0)
    s += ", Kind = " + kind + ", NoSubArrayPar =" + MldI(t != nullptr ? t->NoSubArrayPar : 0, 3) + ", NoStringPar =" +
         MldI(aModule.NoStringPar, 3) + ", NoInverterPar =" + MldI(aModule.NoInvCircuitPar, 3) + kMldEol;
  if ((aOpt & (1 << 4)) != 0 && t != nullptr)
    s += std::string(kMldEol) + "ModOrient = " + ModuleOrientStr(t->ModOrient) + kMldEol + "NoModLig = " +
         MldI(aModule.NoModLig) + ", NoModCol = " + MldI(aModule.NoModCol) + kMldEol + "OrigX = " +
         MldR(aModule.GetOrigX(), 3) + ", OrigY = " + MldR(aModule.GetOrigY(), 3) + kMldEol;
  if ((aOpt & (1 << 5)) != 0) s += kMldEol + MldPoly(aModule.Sommets);
  // Bit 8 prints the shade state of the module's corners as a grid, with the shaded area of a
  // sub-module beside a line. The overload for TModules relies on this block.
  if ((aOpt & (1 << 8)) != 0 && t != nullptr) {
    // A count of 0 diodes is taken as 1, so that the grid has at least two corners in each
    // direction for the arrangements that MldGridSize knows.
    const int32_t d = std::max<int32_t>(t->NDiodes, 1);
    s += "NoModule = " + MldI(aModule.NoModule) + ", SubLayout = " + SubModLayoutStr(t->SubModLayout) +
         ", ModOrient = " + ModuleOrientStr(t->ModOrient) + kMldEol + "Corners shaded state: " + kMldEol;
    int32_t lines = 1, cols = 1;
    MldGridSize(t->SubModLayout, t->ModOrient == moLandScape, d, lines, cols);
    // The module's area is split evenly over its sub-modules, and each shaded area is then given
    // as a percentage of such a share. The lower limit of 1 keeps the division valid.
    const double subArea = aModule.ModuleArea() / std::max<int32_t>(t->NSubModules(), 1);
    int32_t k = 0;
    for (int32_t c = lines; c >= 1; --c) {
      s += "Corners Line #" + MldI(c) + "   ";
      for (int32_t j = 1; j <= cols; ++j) {
        const size_t no = static_cast<size_t>(j + cols * (c - 1));
        s += MldI(no < aModule.CornerShadeState.size() ? aModule.CornerShadeState[no] : 0, 6);
      }
      // Counts down from d as the lines go by. With 4 lines and d = 3 it gives 3, 2, 1 and then 0,
      // and the last line of corners gets no sub-module text.
      const int32_t sub = d - (++k) + 1;
      if (sub >= 1) {
        // ShadedAreas is indexed from 1 as well. An entry that doesn't exist counts as no shaded
        // area; 0.4 m² on a share of 0.5 m² prints as 80 %.
        const double a = static_cast<size_t>(sub) < aModule.ShadedAreas.size() ? aModule.ShadedAreas[static_cast<size_t>(sub)] : 0;
        s += "        SubMod #" + MldI(sub) + ", ShadedArea = " + MldR(a, 4) + " m², i.e. " +
             MldR(subArea > 0 ? 100 * a / subArea : 0, 1) + TUnits::UName(uiPCent);
      }
      s += kMldEol;
    }
  }
  return s;
}

// Bit 4 is the one option here; without it the text is empty.
std::string DisplayStr(const TModules& aModules, int32_t aOpt) {
  if ((aOpt & (1 << 4)) == 0) return {};
  std::string s = std::string("Shaded corners and ShadedAreas of acc submodule") + kMldEol +
                  "NoMod SubM Corner#1 #2 #3 #4  Shaded area" + kMldEol;
  // Each module is asked for its bit 8 block, whatever else aOpt holds. A module without a table
  // leaves just a blank line. The pointers in the list must not be null.
  for (const auto& m : aModules) s += DisplayStr(*m, 1 << 8) + kMldEol;
  return s;
}

// aNoSub matters to bit 5 alone, which draws that sub-module's corners. The line end that closes
// the text is taken off at the end, so callers add their own.
std::string DisplayStr(const TMLTable& aTable, int32_t aOption, int32_t aNoSub) {
  // The layout is dereferenced further down whatever bits are set, so this test has to stay ahead
  // of everything else.
  if (aTable.Layout() == nullptr) return {};
  std::string s;
  if ((aOption & 1) != 0) s += aTable.Comment + ",  Self TMLTable = " + PointerToStr(&aTable) + kMldEol;
  // Bit 1 tells where the table comes from: its field, shed and orientation numbers in the 3D
  // scene, and its overall size.
  if ((aOption & (1 << 1)) != 0)
    s += "NoMLTable = " + MldI(aTable.NoMLTable) + ", NShades = " + MldI(static_cast<int32_t>(aTable.Shades.size())) +
         kMldEol + "Parent3D: NoField3D = " + MldI(aTable.NoField3D) + ", NoField3DCreated = " +
         MldI(aTable.NoField3DCreated) + ", NoShed3D = " + MldI(aTable.NoShed3D) + ", NoOrient3D = " +
         MldI(aTable.NoOrient3D) + kMldEol + "MainWidth = " + MldR(aTable.MainWidth, 3) + ", MainHeight = " +
         MldR(aTable.MainHeight, 3) + kMldEol;
  if ((aOption & (1 << 2)) != 0) {
    const TMainArray* array = aTable.MainArray();
    // The sub-array is looked up by its id, not by its place in the list. Without a main array the
    // lookup is skipped, and the table is reported as not assigned.
    const TSubArray* sa = array != nullptr ? array->SubArrayById(aTable.NoSubArrayPar) : nullptr;
    s += "NoSubArrayPar = " + MldI(aTable.NoSubArrayPar);
    s += sa != nullptr ? ", PVModSizeStr = " + sa->GetPVModSizeStr() + kMldEol : std::string(": not assigned") + kMldEol;
    // Covers two cases: no sub-array at all, and a sub-array without a module. The null test must
    // come first, since the second test reads through sa.
    if (sa == nullptr || !sa->PVModule) s += std::string("MLTable.PVModule Not assigned: generic default sizes ! ") + kMldEol;
    const int32_t n = static_cast<int32_t>(aTable.Modules.size());
    s += "PVModule sizes: Width = " + MldR(aTable.ModWidthInTable(), 3) + ", Length = " +
         MldR(aTable.ModHeightInTable(), 3) + ", ModOrient = " + ModuleOrientStr(aTable.ModOrient) + kMldEol +
         "Table: MainWidth = " + MldR(aTable.MainWidth, 2) + ", MainHeight = " + MldR(aTable.MainHeight, 2) +
         ", NModules = " + MldI(n) + ", NLigMod = " + MldI(aTable.NLigMod) + ", NColMod = " + MldI(aTable.NColMod) +
         kMldEol;
    // Spacing, origin and extents are left out for a table that holds no modules.
    if (n > 0)
      s += std::string("Modules positioning parameters: ") + kMldEol + "XFillPos    = " + MldI(aTable.XFillPos) +
           ", YFillPos    = " + MldI(aTable.YFillPos) + ", ModSpacingX = " + MldR(aTable.ModSpacingX, 2) +
           ", ModSpacingY = " + MldR(aTable.ModSpacingY, 2) + kMldEol + "XModOrig = " + MldR(aTable.XModOrig, 2) +
           ", YModOrig = " + MldR(aTable.YModOrig, 2) + ", RowPadding = " + MldR(aTable.RowPadding, 2) + kMldEol +
           "ModXMin = " + MldR(aTable.ModXMin(), 2) + ", ModXMax = " + MldR(aTable.ModXMax(), 2) + ", ModYMin = " +
           MldR(aTable.ModYMin(), 2) + ", ModYMax = " + MldR(aTable.ModYMax(), 2) + kMldEol;
  }
  // Bit 3 lists the modules one by one. The count in the heading covers all entries of the table,
  // and NModulesAttr gives those attributed to strings.
  if ((aOption & (1 << 3)) != 0) {
    s += std::string(kMldEol) + "X/YOrig = fct, depend on X/YFillPos = " + MldI(aTable.XFillPos) + "/" +
         MldI(aTable.YFillPos) + " and MainWidth/MainHeight = " + MldR(aTable.MainWidth, 2) + "/" +
         MldR(aTable.MainHeight, 2) + kMldEol + MldI(static_cast<int32_t>(aTable.Modules.size())) +
         " modules defined, " + MldI(aTable.NModulesAttr()) + " attributed to strings" + kMldEol +
         "NoMod NoLig NoCol  XOrig  YOrig NoStrAttr NoInvCirc" + kMldEol;
    for (const auto& m : aTable.Modules) {
      // The widths follow the heading: 5 for NoMod, 6 for NoLig with its blank, 7 for XOrig with
      // its two. A changed title needs a changed width here.
      s += MldI(m->NoModule, 5) + MldI(m->NoModLig, 6) + MldI(m->NoModCol, 6) + MldR(m->GetOrigX(), 2, 7) +
           MldR(m->GetOrigY(), 2, 7) + MldI(m->NoStringPar, 10) + MldI(m->NoInvCircuitPar, 9);
      // Suppressed modules stay in the list and are marked, so the row count agrees with the size
      // of Modules.
      if (m->Suppressed) s += "   Suppressed";
      s += kMldEol;
    }
  }
  if ((aOption & (1 << 4)) != 0) {
    s += "Shades: nb of polygons = " + MldI(static_cast<int32_t>(aTable.Shades.size())) + kMldEol +
         "ShadeWidth for sheds = " + MldR(aTable.ShadeWidth(), 3) + kMldEol;
    // The polygon count above covers the whole list, but just the first polygon is written out.
    // The test is needed because front() on an empty list is undefined.
    if (!aTable.Shades.empty()) s += MldPoly(aTable.Shades.front()) + kMldEol;
  }
  if ((aOption & (1 << 5)) != 0) {
    const TPoly2D p = aTable.CreateSubModule(aNoSub, 0);
    // Points are numbered from 1 in the order left bottom, right bottom, right top, left top. A
    // polygon of fewer than 4 points leaves all four corners blank, while their labels are still
    // written.
    const auto corner = [&](int n) {
      const TPoint2D* q = p.P(n);
      return q != nullptr && p.Count() >= 4 ? q->DisplayStr(1, 3) : std::string();
    };
    s += "Submodule #" + MldI(aNoSub) + kMldEol + "LB = " + corner(1) + kMldEol + "RB = " + corner(2) + kMldEol +
         "RT = " + corner(3) + kMldEol + "LT = " + corner(4);
  }
  // Bit 6 is a summary on one line and adds no line end of its own.
  if ((aOption & (1 << 6)) != 0)
    s += "NoTable =" + MldI(aTable.NoMLTable, 3) + ", NoLigTable =" + MldI(aTable.NoLigTable, 3) + ", NoColTable =" +
         MldI(aTable.NoColTable, 3) + ", NModules = " + MldI(static_cast<int32_t>(aTable.Modules.size()), 3) +
         ", NModAttr = " + MldI(aTable.NModulesAttr(), 3);
  if ((aOption & (1 << 7)) != 0) {
    s += std::string("For each SubModule: List of SubModNoCorners in SubModCorners") + kMldEol + "NSubModules = " +
         MldI(aTable.NSubModules()) + ", SubModNoCorners.Count = " +
         MldI(static_cast<int32_t>(aTable.SubModNoCorners.size())) + ", SubModCorners.Count = " +
         MldI(static_cast<int32_t>(aTable.SubModCorners.size())) + kMldEol;
    // The corner numbers of sub-module 1 are in element 0, hence the j + 1 in the printed number.
    for (size_t j = 0; j < aTable.SubModNoCorners.size(); ++j) {
      const TSMCorners& c = aTable.SubModNoCorners[j];
      s += "NoSubMod =" + MldI(static_cast<int32_t>(j + 1), 3) + ", TSMCorner: LB =" + MldI(c.LB, 3) + ", RB =" +
           MldI(c.RB, 3) + ", RT =" + MldI(c.RT, 3) + ", LT =" + MldI(c.LT, 3) + kMldEol;
    }
  }
  // The layout's values exist for orientations 1 to kMLNOrient, so a table whose number is outside
  // that range reads the nearest valid one: 0 reads orientation 1. The text printed below still
  // shows the table's own NoOrient3D.
  const int32_t o = std::clamp<int32_t>(aTable.NoOrient3D, 1, TModuleLayout::kMLNOrient);
  const TModuleLayout& l = *aTable.Layout();
  // Units and percent signs stand right after their numbers here.
  const std::string pc = TUnits::UName(uiPCent), w = TUnits::UName(uiW);
  if ((aOption & (1 << 8)) != 0) {
    // The floor of 0.1 on the modules' area keeps the ratio finite for a table without modules.
    // With 20 m² of modules and 5 m² shaded, the ratio is 25 %.
    const double mod = aTable.ModulesArea(), shd = aTable.ShadedArea();
    s += "DateOmbreM = " + DateStr(l.DateOmbreM, "dd/mm/yy hh:nn") + ", NoSubField = " + MldI(aTable.NoMLTable) +
         ", NoOrient3D = " + MldI(aTable.NoOrient3D) + kMldEol + "GlobPlane  = " + MldR(l.GlobPlane(o), 1) +
         ", BeamPlane = " + MldR(l.BeamPlane(o), 1) + ", DiffPlane = " + MldR(l.DiffPlane(o), 1) + ", AlbPlane = " +
         MldR(l.AlbPlane(o), 1) + kMldEol + "ModulesArea = " + MldR(mod, 3) + ", ShadedArea = " + MldR(shd, 3) +
         ", Area ratio = " + MldR(100 * shd / std::max(mod, 0.1), 2) + pc + kMldEol;
    // This power divides the three loss percentages below. When it is practically zero they have
    // no meaning, and the base power is written alone.
    const double normal = aTable.PmppGlEff_SF();
    if (normal < 1e-9) {
      s += "PmppBase_SF = " + MldR(aTable.PmppBase_SF(), 1) + w + kMldEol;
    } else {
      // The losses are taken in steps, each relative to the normal power, so the first two add up
      // to the third. With normal 1000 W, lin 900 W and shaded 700 W they are 10 %, 20 % and 30 %.
      const double lin = aTable.PmppShdLin_SF(), shaded = aTable.PmppShaded_SF().R;
      s += "PmppBase_SF = " + MldR(aTable.PmppBase_SF(), 1) + w + ", PmppNormal_SF = " + MldR(normal, 1) + w +
           ", PmppShdLin_SF = " + MldR(lin, 1) + w + ", PmppShaded_SF = " + MldR(shaded, 1) + w + kMldEol +
           "Ombre Lin/Normal = " + MldR(100 * (normal - lin) / normal, 2) + pc + kMldEol +
           ", Ombre Elec/Normal = " + MldR(100 * (lin - shaded) / normal, 2) + pc + kMldEol +
           ", Ombre Shaded = Elec+Lin/Normal = " + MldR(100 * (normal - shaded) / normal, 2) + pc + kMldEol;
    }
  }
  if ((aOption & (1 << 9)) != 0) {
    // Two sources are mixed here: the global and beam factors belong to this table, while the
    // diffuse and albedo ones come from the layout and hold for the whole orientation o.
    const TMLShadingFactors f(l);
    // The factors are fractions, so 0.125 is printed as 12.5 percent.
    const auto line = [&](const char* aLabel, double aFrac) { s += aLabel + MldR(100 * aFrac, 2) + pc + kMldEol; };
    line("FactShd_Global = ", aTable.FactShd_Global().R);
    line("FactShd_Beam_Lin = ", aTable.FactShd_Beam_Lin());
    line("FactShd_Beam_Elec = ", aTable.FactShd_Beam_Elec().R);
    line("FactRelLoss_Beam_Lin = ", aTable.RelLoss_Beam_Lin());
    line("FactRelLoss_Beam_Elec = ", aTable.RelLoss_Beam_Elec().R);
    line("FactShd_Diffuse = ", f.FactShd_Diffuse(o));
    line("FactShd_Albedo = ", f.FactShd_Albedo(o));
    // These two use the FactShd_Glob_ factors, which the layout's own text lists as relative to
    // global, whereas the two lines above are relative to diffuse and albedo themselves.
    line("RelLoss_Diffuse = ", f.FactShd_Glob_Diff(o));
    line("RelLoss_Albedo = ", f.FactShd_Glob_Alb(o));
  }
  // One line feed, then one carriage return, come off the end.
  if (!s.empty() && s.back() == '\n') s.pop_back();
  // The line feed has to go first, because it stands after the carriage return. A text that ends
  // with a blank line keeps one of its two line ends.
  if (!s.empty() && s.back() == '\r') s.pop_back();
  return s;
}

// aParam is the number of a line of tables and is used by bit 12 alone. Tables are numbered from 1
// to NMLTables(), and MLTable must return a table for each of these numbers.
std::string DisplayStr(TMLTables aTables, int32_t aOptions, int32_t aParam) {
  const TModuleLayout& aLayout = aTables.Layout;
  std::string s;
  const int32_t n = aLayout.NMLTables();
  const auto bit = [&](int b) { return (aOptions & (1 << b)) != 0; };
  // The whole mask goes down to the tables. Bits 4 to 9 therefore take effect as well once one of
  // bits 0 to 3 is set, but do nothing without one. The 1 is the sub-module number for bit 5.
  if ((aOptions & 0xF) != 0)
    for (int32_t i = 1; i <= n; ++i) s += kMldEol + DisplayStr(*aLayout.MLTable(i), aOptions, 1) + kMldEol;
  if (bit(12)) {
    // First and last table of the requested line. The heading shows both numbers even when they
    // give no valid range; the rows follow if the first is positive and not beyond the last.
    const int32_t b = aLayout.NoTableBegLine(1, aParam), e = aLayout.NoTableEndLine(1, aParam);
    s += "Line #" + MldI(aParam) + ", NoTableBeg = " + MldI(b) + ", NoTableEnd = " + MldI(e) + kMldEol +
         "NoL NoTble Orient NoLig NoCol XOrig YOrig  Comment" + kMldEol;
    if (b > 0 && b <= e)
      for (int32_t i = b; i <= e; ++i) {
        const TMLTable& t = *aLayout.MLTable(i);
        // The place in the list and the table's own number are printed side by side, so that a
        // table whose number differs from its place can be spotted.
        s += MldI(i, 3) + MldI(t.NoMLTable, 7) + MldI(t.NoOrient3D, 7) + MldI(t.NoLigTable, 6) + MldI(t.NoColTable, 6) +
             MldR(t.XPlotOrig, 1, 6) + MldR(t.YPlotOrig, 1, 6) + "  " + t.Comment + kMldEol;
      }
  }
  if (bit(16)) {
    // The effective orientation has a column of its own when the layout has domes. Heading and
    // rows must test the same flag, or the columns after it shift.
    const bool domes = aLayout.HasDomes(0);
    s += std::string("Tables positioning") + kMldEol + "NoL NoTble Orient" + (domes ? " OriEff" : "") +
         " NoLig NoCol    X3D    Y3D XOrig YOrig, MLState " + kMldEol;
    const TMainArray* array = aLayout.MainArray();
    for (int32_t i = 1; i <= n; ++i) {
      const TMLTable& t = *aLayout.MLTable(i);
      // Looked up to print the pointer of the sub-array's module at the end of the row; tables
      // with the same module show the same pointer. A missing main array or sub-array gives a null
      // pointer.
      const TSubArray* sa = array != nullptr ? array->SubArrayById(t.NoSubArrayPar) : nullptr;
      s += MldI(i, 3) + MldI(t.NoMLTable, 7) + MldI(t.NoOrient3D, 7) + (domes ? MldI(t.NoOrientEff(), 7) : "") +
           MldI(t.NoLigTable, 6) + MldI(t.NoColTable, 6) + MldR(t.X3DRotOrig, 1, 7) + MldR(t.Y3DRotOrig, 1, 7) +
           MldR(t.XPlotOrig, 1, 6) + MldR(t.YPlotOrig, 1, 6) + ", " + ModLayoutStateToStr(t.ModLayoutState) + ", " +
           PointerToStr(sa != nullptr ? sa->PVModule.get() : nullptr) + "  " + t.Comment + kMldEol;
    }
  }
  // Bit 17 traces each table back to its origin in the 3D scene: orientation, number of the
  // created field and shed.
  if (bit(17)) {
    s += std::string("NoL NoTble Orient NoCreated NoShed") + kMldEol;
    for (int32_t i = 1; i <= n; ++i) {
      const TMLTable& t = *aLayout.MLTable(i);
      s += MldI(i, 3) + MldI(t.NoMLTable, 7) + MldI(t.NoOrient3D, 7) + MldI(t.NoField3DCreated, 7) +
           MldI(t.NoShed3D, 7) + "  " + t.Comment + kMldEol;
    }
  }
  if (bit(18)) {
    s += std::string("Number of Modules defined and attributed") + kMldEol +
         "NoL NoTble NMdef NLig NCol NMAttr StrMin StrMax ModOrient ModLState Comment" + kMldEol;
    for (int32_t i = 1; i <= n; ++i) {
      const TMLTable& t = *aLayout.MLTable(i);
      // Lowest and highest string number among the table's modules that aren't suppressed. 0
      // stands for none found: with modules on strings 0, 4 and 2 the results are 2 and 4.
      int32_t strMin = 0, strMax = 0;
      for (const auto& m : t.Modules) {
        if (m->Suppressed) continue;
        // Numbers below 1 or above 999 don't count for the minimum. The test for strMin == 0 lets
        // the first valid number in, since no valid number would be smaller than the starting 0.
        if (m->NoStringPar >= 1 && m->NoStringPar <= 999 && (strMin == 0 || m->NoStringPar < strMin))
          strMin = m->NoStringPar;
        strMax = std::max(strMax, m->NoStringPar);
      }
      s += MldI(i, 3) + MldI(t.NoMLTable, 7) + MldI(t.NModulesDef(), 6) + MldI(t.NLigMod, 5) + MldI(t.NColMod, 5) +
           MldI(t.NModulesAttr(), 7) + MldI(strMin, 7) + MldI(strMax, 7) + " " + ModuleOrientStr(t.ModOrient) + ", " +
           ModLayoutStateToStr(t.ModLayoutState) + ", \"" + t.Comment + "\"" + kMldEol;
    }
  }
  // Bit 19 writes a row for each module of each table. The first column is the table's place in
  // the list, not its NoMLTable.
  if (bit(19)) {
    s += std::string("List of all modules and attributions            Parents ***par") + kMldEol +
         "NoTbl NoOrient NoMod NoLig NoCol  XOrig  YOrig NoStr NoSub NoInv";
    for (int32_t i = 1; i <= n; ++i) {
      const TMLTable& t = *aLayout.MLTable(i);
      // Ends the heading line before the first table, which is why the heading has no line end,
      // and sets a blank line between one table and the next.
      s += kMldEol;
      for (const auto& m : t.Modules) {
        s += MldI(i, 6) + MldI(t.NoOrient3D, 6) + MldI(m->NoModule, 8) + MldI(m->NoModLig, 6) + MldI(m->NoModCol, 6) +
             MldR(m->GetOrigX(), 2, 7) + MldR(m->GetOrigY(), 2, 7) + MldI(m->NoStringPar, 6) +
             MldI(t.NoSubArrayPar, 6) + MldI(m->NoInvCircuitPar, 6);
        if (m->Suppressed) s += "  Suppressed";
        s += kMldEol;
      }
    }
  }
  return s;
}

// Bit 1 gives the circuit's numbers and its range of strings, bit 4 a map of the module that fills
// each of its places.
std::string DisplayStr(const TInvCircuit& aCircuit, int32_t aOptions) {
  std::string s;
  if ((aOptions & (1 << 1)) != 0)
    s += "NoInvCircuit =" + MldI(aCircuit.NoInvCircuit, 3) + ", NoSubArrayPar = " + MldI(aCircuit.NoSubArrayPar) +
         ", NoOrientChPar = " + MldI(aCircuit.NoOrientChPar) + ", NoInvMPPT =" + MldI(aCircuit.NoInvMPPT, 2) +
         ", NoStringBeg/End =" + MldI(aCircuit.NoStringBeg, 3) + " /" + MldI(aCircuit.NoStringEnd(), 3) + kMldEol;
  if ((aOptions & (1 << 4)) != 0) {
    const int32_t total = aCircuit.NPlaces();
    s += "NModTot = " + MldI(total) + ", N Mod. attributed = " + MldI(aCircuit.NModAttributed()) + kMldEol;
    // Two rows grow side by side, the table number above and the module number below, so that both
    // must receive the same number of characters at each place.
    std::string rowT, rowI;
    // At least 1, because it divides the place number below.
    const int32_t nSer = std::max<int32_t>(aCircuit.NModSerie(), 1);
    for (int32_t k = 1; k <= total; ++k) {
      // Each 32 places a new pair of rows begins, labelled with the number of its first place: 1,
      // 33, 65 and so on. The assignment also drops the pair already written.
      if ((k - 1) % 32 == 0) rowT = "NoMLTableIndex" + MldI(k, 4) + " ", rowI = "InMLTableIndex" + MldI(k, 4) + " ";
      // Turns the running place into a string and a position in that string, both from 1. With 20
      // modules in series, place 45 is string 3, position 5. An empty place, or an object that
      // isn't a TModule, gives null and prints as 0.
      const auto* m = dynamic_cast<const TModule*>(aCircuit.ModuleInv((k - 1) / nSer + 1, (k - 1) % nSer + 1));
      rowT += MldI(m != nullptr && m->Table != nullptr ? m->Table->NoMLTable : 0, 3) + ":";
      rowI += MldI(m != nullptr ? m->NoModule : 0, 3) + ":";
      if (k % 8 == 0) rowT += "  ", rowI += "  ";
      // Writes the pair out when it is full or the places run out: 40 places give a pair of 32 and
      // a pair of 8.
      if (k % 32 == 0 || k == total) s += rowT + kMldEol + rowI + kMldEol;
    }
  }
  return s;
}

std::string DisplayStr(const TInvCircuits& aCircuits, int32_t aOptions) {
  // The text needs both bit 4 and a layout to read from; it is empty otherwise.
  if ((aOptions & (1 << 4)) == 0 || aCircuits.ModuleLayout == nullptr) return {};
  const TModuleLayout& aLayout = *aCircuits.ModuleLayout;
  std::string s = MldI(static_cast<int32_t>(aLayout.InvCircuits.size())) + " InvCircuits defined from MainArray: " +
                  kMldEol + "NoSyst = InvCirc.NoInvInSystem" + kMldEol + "NoSubA = InvCirc.NoInvSubArray" + kMldEol +
                  "StrBeg StrEnd StrMix =  InvCircuit.NoStringBeg, InvCirc.NoStringEnd, InvCirc.NoStringMix" +
                  kMldEol + "\n" + "NoInvC SubArr Orient NoSyst NoSubA NoMPPT StrBeg StrEnd StrMix  Model Name" + kMldEol;
  // The rows come from the layout's own list; aCircuits serves to reach that layout.
  for (const auto& c : aLayout.InvCircuits) {
    // Models are numbered from 1, so number 1 is element 0 of the list. A number of 0 or beyond
    // the list leaves the name blank instead of reading outside it.
    const bool hasModel = c->NoInvModel >= 1 && static_cast<size_t>(c->NoInvModel) <= aLayout.InvModelsList.size();
    s += MldI(c->NoInvCircuit, 6) + MldI(c->NoSubArrayPar, 7) + MldI(c->NoOrientChPar, 7) +
         MldI(c->NoInvInSystem, 7) + MldI(c->NoInvSubArray, 7) + MldI(c->NoInvMPPT, 7) + MldI(c->NoStringBeg, 7) +
         MldI(c->NoStringEnd(), 7) + MldI(c->NoStringMix, 7) + "  " +
         (hasModel ? aLayout.InvModelsList[static_cast<size_t>(c->NoInvModel - 1)] : std::string()) + kMldEol;
  }
  return s;
}

// Most of this text is made of rows split by semicolons, with a column for each orientation, ready
// to be pasted into a spreadsheet. Bits 0 to 3 give the inputs, results, power losses and loss
// factors; the higher bits describe circuits, tables and orientations.
std::string DisplayStr(const TModuleLayout& aLayout, int32_t aOpt) {
  std::string s;
  const TVCalcul* v = aLayout.Variant();
  const TPlanCapteurs* plane = v != nullptr ? v->GetPlanCapteurs() : nullptr;
  // Without a variant or its plane the count is 0 and is printed as such, but the rows still cover
  // orientation 1. A count of 12 is cut to the 8 that the layout's arrays can hold.
  const int32_t nOrient = plane != nullptr ? plane->NOrient : 0;
  // The layout keeps its values of at most 8 orientations.
  const int32_t last = std::min<int32_t>(std::max<int32_t>(nOrient, 1), TModuleLayout::kMLNOrient);
  const TMLShadingFactors f(aLayout);
  // A row: its label, each orientation's value followed by aAfter, then aEnd and a line end.
  const auto row = [&](const std::string& aLabel, int32_t aFirst, auto aValue, uint8_t aDec, const std::string& aAfter,
                       const std::string& aEnd) {
    // With values for orientations 1 and 2, the label "GlobPlane;;" is followed by the two
    // numbers, each with aAfter behind it. The semicolon in aAfter is what separates the columns.
    std::string r = aLabel;
    for (int32_t o = aFirst; o <= last; ++o) r += MldR(aValue(o), aDec) + aAfter;
    return r + aEnd + kMldEol;
  };
  if ((aOpt & 1) != 0) {
    const std::string at = TrimSpaces(T("AtXX", {""}));
    s += "Input data;" + DateStr(aLayout.DateOmbreM, "dd/mm/yy '" + at + "' hh:nn", false, '/', 'h') +
         ", Values for NOrient = " + MldI(nOrient) + kMldEol;
    const std::string wm2 = " W/m2;";
    // The input rows start at orientation 1 and the result rows below at index 0. The second
    // semicolon in these labels leaves that first column empty, so an orientation stays in the
    // same column in both blocks.
    s += row("GlobPlane;;", 1, [&](int32_t o) { return aLayout.GlobPlane(o); }, 2, wm2, "");
    s += row("BeamPlane;;", 1, [&](int32_t o) { return aLayout.BeamPlane(o); }, 2, wm2, "");
    s += row("DiffPlane;;", 1, [&](int32_t o) { return aLayout.DiffPlane(o); }, 2, wm2, "");
    s += row("AlbPlane;;", 1, [&](int32_t o) { return aLayout.AlbPlane(o); }, 2, wm2, "");
    s += row("GlobPlEff;;", 1, [&](int32_t o) { return aLayout.GlobPlEff(o); }, 2, wm2, "");
    s += row("DiffShaded;;", 1, [&](int32_t o) { return aLayout.DiffShaded(o); }, 2, wm2, "");
    s += row("FOmbreDiff;;", 1, [&](int32_t o) { return aLayout.FOmbreDiff[static_cast<size_t>(o)]; }, 3, ";", "");
    s += row("FOmbreAlb;;", 1, [&](int32_t o) { return aLayout.FOmbreAlb[static_cast<size_t>(o)]; }, 3, ";", "");
  }
  if ((aOpt & (1 << 1)) != 0) {
    // The returned function keeps a reference to the array, so the array has to outlive it. Here
    // the arrays are members of aLayout, which lasts for the whole call.
    const auto area = [&](const std::array<double, TModuleLayout::kMLNOrient + 1>& a) {
      return [&a](int32_t o) { return a[static_cast<size_t>(o)]; };
    };
    s += std::string(kMldEol) + "Shading calculation results" + kMldEol;
    s += row("TotalAreaGlob;", 0, area(aLayout.TotalAreaGlob), 1, ";", "Tous les subfields de chaque orientation");
    s += row("ShadedAreaGlob;", 0, area(aLayout.ShadedAreaGlob), 1, ";", "Tous les subfields de chaque orientation");
    // Computed for each index from the two rows above, with the same floor of 0.1 as in a table's
    // ratio, so that an orientation without modules gives 0 and not a division by zero.
    s += row("Area ratio;", 0, [&](int32_t o) {
      const size_t k = static_cast<size_t>(o);
      return 100 * aLayout.ShadedAreaGlob[k] / std::max(aLayout.TotalAreaGlob[k], 0.1);
    }, 2, "%;", "ShadedAreaGlob / ModulesAreaGlob");
    // In the power rows the unit is written once, in the cell after the last value, so the cells
    // before it hold bare numbers.
    s += row("PMppBaseGlob;", 0, [&](int32_t o) { return f.PMppBaseGlob(o); }, 0, ";", "W;PMppNormalGlob * GlobPlane/GlobPlEff");
    s += row("PMppGlEff;", 0, [&](int32_t o) { return f.PmppGlEffSum(o); }, 0, ";", "W;Pmpp avec ombres sur diffus et albedo");
    s += row("PMppShdLin;", 0, [&](int32_t o) { return f.PmppShdLinSum(o); }, 0, ";", "W;Pmpp après ombres linéaires");
    s += row("PMppShaded;", 0, [&](int32_t o) { return f.PmppShadedSum(o); }, 0, ";", "W;Pmpp après ombres lin+électriques");
  }
  if ((aOpt & (1 << 2)) != 0) {
    const std::string w = TUnits::UName(uiW);
    s += std::string("Power Losses in [W]") + kMldEol;
    // The base power heads the block, so that the losses under it can be read against it.
    s += row("PMppBaseGlob;", 0, [&](int32_t o) { return f.PMppBaseGlob(o); }, 1, ";", w);
    s += row("PMppShdGlobal_Loss;", 0, [&](int32_t o) { return f.PMppShdGlobal_Loss(o); }, 1, ";", w);
    s += row("PMppShdLin_Loss;", 0, [&](int32_t o) { return f.PMppShdLin_Loss(o); }, 3, ";", w);
    s += row("PMppShdElec_Loss;", 0, [&](int32_t o) { return f.PMppShdElec_Loss(o); }, 0, ";", w);
    s += row("PMppShdDiff_Loss;", 0, [&](int32_t o) { return f.PMppShdDiff_Loss(o); }, 0, ";", w);
    s += row("PMppShdAlb_Loss;", 0, [&](int32_t o) { return f.PMppShdAlb_Loss(o); }, 0, ";", w);
  }
  if ((aOpt & (1 << 3)) != 0) {
    // Makes a percentage out of one of the factor methods, given as a pointer to member. aFact is
    // copied, since the parameter is gone by the time the row calls the function; f lives on and
    // is held by reference.
    const auto pc = [&](double (TMLShadingFactors::*aFact)(int32_t) const) {
      return [&f, aFact](int32_t o) { return 100 * (f.*aFact)(o); };
    };
    s += std::string("Loss factors (rel. to Beam/Diffuse)") + kMldEol;
    s += row("FactShd_Global;", 0, pc(&TMLShadingFactors::FactShd_Global), 2, "%;", ";");
    s += row("FactShd_Areas;", 0, pc(&TMLShadingFactors::FactShd_Areas), 2, "%;", ";");
    s += row("FactShd_Beam_Elec;", 0, pc(&TMLShadingFactors::FactShd_Beam_Elec), 2, "%;", ";");
    s += row("FactShd_Beam_Lin;", 0, pc(&TMLShadingFactors::FactShd_Beam_Lin), 2, "%;", ";");
    s += row("FactShd_Diffuse;", 0, pc(&TMLShadingFactors::FactShd_Diffuse), 2, "%;", ";");
    s += row("FactShd_Albedo;", 0, pc(&TMLShadingFactors::FactShd_Albedo), 2, "%;", ";");
    // The second group splits the loss by its cause, this time relative to the global irradiance,
    // where the first group used the beam and diffuse parts.
    s += std::string("Loss factors (rel. to Global)") + kMldEol;
    s += row("FactShd_Glob_Elec;", 0, pc(&TMLShadingFactors::FactShd_Glob_Elec), 2, "%;", ";");
    s += row("FactShd_Glob_Lin;", 0, pc(&TMLShadingFactors::FactShd_Glob_Lin), 2, "%;", ";");
    s += row("FactShd_Glob_Diff;", 0, pc(&TMLShadingFactors::FactShd_Glob_Diff), 2, "%;", ";");
    s += row("FactShd_Glob_Alb;", 0, pc(&TMLShadingFactors::FactShd_Glob_Alb), 2, "%;", ";");
  }
  if ((aOpt & (1 << 4)) != 0) {
    s += std::string(kMldEol) + "Results for the " + MldI(static_cast<int32_t>(aLayout.InvCircuits.size())) +
         " InvCircuits;" + kMldEol;
    // Counts the place in the list, and it is this place, not NoInvCircuit, that stands after the
    // # in the rows below.
    int32_t i = 0;
    for (const auto& c : aLayout.InvCircuits) {
      ++i;
      // The range from 1 to NStringsInv takes in all strings of the input.
      const double shd = c->ShadesAreaC(1, c->NStringsInv), mod = c->ModulesAreaC(1, c->NStringsInv);
      const int32_t subTotal = c->NSubModTotal();
      s += "PMppNormal #" + MldI(i) + ";" + MldR(c->PmppGlEff, 1) + ";W;" + "SubArray #" + MldI(c->NoSubArrayPar) +
           ";" + "NoOrient #" + MldI(c->NoOrientChPar) + kMldEol;
      s += "PMppShdLin #" + MldI(i) + ";" + MldR(c->PmppShdLin, 1) + kMldEol;
      s += "PMppShaded #" + MldI(i) + ";" + MldR(c->PmppShaded, 1) + kMldEol;
      // An input without modules or sub-modules has a ratio of 0.
      s += "ShadesArea;" + MldR(shd, 1) + ";" + "ModulesArea;" + MldR(mod, 1) + ";" + "Area Ratio;" +
           MldR(mod > 0 ? 100 * shd / mod : 0, 1) + "%;" + kMldEol;
      // The 100.0 forces a floating-point division: 1 shaded sub-module of 3 gives 33.3, where
      // whole numbers would give 33.
      s += "NSubModShdTot;" + MldI(c->NSubModShdTot) + ";" + "NSubModTotal;" + MldI(subTotal) + ";" +
           "NSubMod Ratio;" + MldR(subTotal > 0 ? 100.0 * c->NSubModShdTot / subTotal : 0, 1) + "%;" + kMldEol;
    }
  }
  if ((aOpt & (1 << 8)) != 0) {
    s += std::string(kMldEol) + "InvSelected for the " + MldI(static_cast<int32_t>(aLayout.InvCircuits.size())) +
         " InvCircuits;" + kMldEol;
    for (const auto& c : aLayout.InvCircuits)
      s += "NoInvCircuit = " + MldI(c->NoInvCircuit) + ", InvSelected = " + BoolStr(c->InvCSelected) + kMldEol;
  }
  // Bit 12 sets the state of the whole layout above the state of each table. Numbers for which
  // MLTable returns null are passed over.
  if ((aOpt & (1 << 12)) != 0) {
    s += "ModLayoutGlobState = " + ModLayoutStateToStr(aLayout.ModLayoutGlobState) + kMldEol;
    for (int32_t no = 1; no <= aLayout.NMLTables(); ++no)
      if (const TMLTable* t = aLayout.MLTable(no))
        s += "NoTable =" + MldI(t->NoMLTable, 3) + ", ModLayoutState = " + ModLayoutStateToStr(t->ModLayoutState) +
             kMldEol;
  }
  // Bit 13 lists the orientation numbers held by the sub-arrays, tables, circuits and 3D fields
  // one after the other, so that they can be compared. Names are brought to 20 characters to line
  // the numbers up.
  if ((aOpt & (1 << 13)) != 0) {
    s += std::string("Orientations in SubArrays: ") + kMldEol;
    if (const TMainArray* array = aLayout.MainArray())
      for (int32_t i = 1; i <= array->NSubArrays(); ++i)
        if (const TSubArray* sa = array->SubArray(i))
          s += "SubArr " + MldLeft(sa->Comment, 20) + ": " + "NoOrientation = " + MldI(sa->NoOrientation) + kMldEol;
    s += std::string("Orientations in Tables: ") + kMldEol;
    for (int32_t no = 1; no <= aLayout.NMLTables(); ++no)
      if (const TMLTable* t = aLayout.MLTable(no))
        s += "Table  " + MldLeft(t->TableName(2), 20) + ": " + "NoOrientPar = " + MldI(t->NoOrient3D) + kMldEol;
    s += std::string("Orientations in InvCircuits: ") + kMldEol;
    for (const auto& c : aLayout.InvCircuits)
      s += "InvCirc " + MldLeft(MldI(c->NoInvCircuit), 20) + ": " + "NoOrientChPar = " + MldI(c->NoOrientChPar) + kMldEol;
    s += std::string("Orientations in Shading 3D fields:") + kMldEol;
    // The scene hangs on the variant, so without a variant or a scene the heading stands alone.
    if (const TVariantScene* scene = v != nullptr ? v->Scene() : nullptr)
      s += scene->SceneDisplayStr(1 << 9) + scene->SceneDisplayStr(1 << 8);
  }
  return s;
}

// Bits 0 and 1 give the same four filling settings, first for tables and then for modules. Bit 2
// has no block.
std::string DisplayStr(const TStringsAttrib& aAttrib, int32_t aOption) {
  std::string s;
  if ((aOption & 1) != 0)
    s += "TablesRows = " + FillingRowsStr(aAttrib.TablesRows) + ", TablesOrient  = " +
         FillingOrientStr(aAttrib.TablesOrient) + ", TablesOrigin  = " + FillingOriginStr(aAttrib.TablesOrigin) +
         ", TablesMode = " + FillingModeStr(aAttrib.TablesMode) + kMldEol;
  if ((aOption & (1 << 1)) != 0)
    s += "ModuleRows = " + FillingRowsStr(aAttrib.ModuleRows) + ", ModulesOrient = " +
         FillingOrientStr(aAttrib.ModulesOrient) + ", ModulesOrigin = " + FillingOriginStr(aAttrib.ModulesOrigin) +
         ", ModulesMode = " + FillingModeStr(aAttrib.ModulesMode) + kMldEol;
  // Bit 3 shows the counters and directions of the tables' filling: line, column and place in the
  // group.
  if ((aOption & (1 << 3)) != 0)
    s += "NoLigTables = " + MldI(aAttrib.NoLigTables) + ", NoColTables = " + MldI(aAttrib.NoColTables) +
         ", DirHorizTables = " + MldI(aAttrib.DirHorizTables) + ", DirVertTables = " + MldI(aAttrib.DirVertTables) +
         ", NoTableInGroup = " + MldI(aAttrib.NoTableInGroup) + kMldEol;
  return s;
}

}  // namespace tarvik
