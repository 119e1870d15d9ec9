#pragma once
// The module layout of one orientation drawn as a plan: every table of the orientation at its plot position
// (metres in the plane of the collectors), its outline and name, its modules in their string colours, and in the
// editor the tables' shade polygons with the modules' shaded parts over them; scales on the four sides with equal
// units on both axes, and a compass of the orientation's azimuth. The editor paints it after every change, the
// report once per print page (PaintFromPrintForm: the page's tables, modules without shades, the page's window).
#include <cstdint>
#include <functional>
#include <string>

#include "plot/engine/curve_plot.h"

namespace tarvik {

class TMLTable;
class TModule;
class TModuleLayout;
class TSubRect;

// The layout editor's mouse tool; the plot only keeps it for the editor.
enum class tMouseTool : uint8_t { mtNone, mtTableSel, mtTabledeSel, mtSetPolyModule, mtDelPolyModule, mtSetAttrib,
                                  mtRemAttrib, mtMoveAttrib, mtSceneDragging, mtPaintCurves, mtLast };
// The tool's name without its "mt" prefix ("TableSel"); empty for mtNone and for a value outside the list.
std::string MouseToolToStr(tMouseTool aTool);

class TMLTablesPlot : public TPlotCourbe {
 public:
  TMLTablesPlot(tPlotMode aPlotMode, TModuleLayout* aModuleLayout);

  // The whole drawing. The owner may set PaintFrom, NPaint (0: the geometry and the displayed ranges set again),
  // PaintModules, PaintFromPrintForm and, for a print page, the layout's ActualMLPrintPage and NoOrientSel.
  void Paint() override;

  TModuleLayout* ModuleLayout;
  tMouseTool MouseTool = tMouseTool::mtNone;
  bool PaintModules = true;
  double Zoom = 1.0;
  // The event that asked for this paint, for the log ("OnChangeMLTablesPlotScrollB": the scroll bars, which keep
  // the vertical positions); cleared by every paint.
  std::string PaintFrom;
  uint32_t PaintTime = 0;
  bool PaintFromPrintForm = false;
  // Places the tables of an orientation on the drawing (with the vertical axis: also the gaps between their
  // lines that its scale needs). Without it the tables keep their plot positions.
  std::function<void(TModuleLayout&, int32_t aNoOrient, const TPlotAxe* aAxeY)> SetPlotOrig;
  // The compass azimuth of the last paint (radians; -9999 without a scene orientation).
  double CompassAzim = -9999;

  // The largest right and top edges of the orientation's tables (only the print page's selected ones while a page
  // is painted), at least 0.
  double PlotXMaxValue(int32_t aNoOrient) const;
  double PlotYMaxValue(int32_t aNoOrient) const;
  // Whether the table is drawn for the orientation: its own or its associated one.
  static bool TableInOrient(const TMLTable& aTable, int32_t aNoOrient);

 private:
  // The tables drawn: the print page's selection in its order, or every table of the layout.
  template <class F>
  void ForEachDrawnTable(F&& aDraw) const;
  void MaskOutsideFrame();
  void DrawAxesOverMasks();
  double CompassAzimuth() const;
};

// A table's outline and name at its plot position (line width and colour from the selection, the print page and
// the plot's mode; a polygon table by its own outline).
void DrawTable(TMLTablesPlot& aPlot, const TMLTable& aTable, bool aSelected, bool aTest);
// Every module of the table in list order.
void DrawModules(TMLTablesPlot* aPlot, const TMLTable& aTable, bool aShaded);
// One module: filled in its string's colour (pale when not active on the editor's page), its sub-module lines
// and string label when it is large enough; with aShaded, grey where the table's shades cover it.
void DrawModule(TMLTablesPlot* aPlot, const TModule& aModule, bool aShaded);
// Shade aNoShade of the table filled in aColorF, outlined dark grey, or when selected in blue with its vertices as
// dots (the first violet-blue) and handed to the plot's fifth channel for the mouse. DrawShades: every shade in
// silver, the table's NoShadeSel selected.
void DrawShade(TMLTablesPlot* aPlot, const TMLTable& aTable, int32_t aNoShade, TPlotColor aColorF, bool aSelected,
               bool aTransp);
void DrawShades(TMLTablesPlot* aPlot, const TMLTable& aTable);
// An area of a table by its outline (plot coordinates), filled light grey when active, else in the plots'
// background, and outlined with a triple line: violet for aOptSel 1 (selected), in its fill for 2, lime
// otherwise. With 1 and 2 two of its vertices are shown as dots, kept in the plot's channel 4 as its points 1 and 2:
// the first (the second of a triangle with its right angle at the bottom left) in red and the third (the second
// of a triangle with its right angle at the top left) in violet-blue; in the fill colour for 2, which so hides
// the marks of a former selection.
void DrawSubRect(TPlotCourbe* aPlot, const TSubRect& aRect, int32_t aOptSel);

}  // namespace tarvik
