/*
 * Shows the monthly values chosen in the tool's selection list as grouped bars or as a table. Each
 * view turns a slot of the list into a row number, the row into a kind of value, and asks the tool
 * for that kind month by month, with month 13 standing for the year. The plot must fill all its
 * channels before it draws the frame, since the height of the axis depends on the largest value.
 * The table fixes its columns at creation, while the plot takes the number of values again at each
 * paint.
 */
#include "plot/solar/meteo_mens_views.h"

#include <algorithm>
#include <cmath>

#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/path_utils.h"
#include "util/tables/cell_table.h"
#include "util/text/dates.h"
#include "util/text/encoding.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// The cast lets Site() be called on a tool received as const; only the title of the place is read.
// The result ends with a space.
std::string MmvTitle(const TMeteoMens& aTool) {
  TMeteoMens& tool = const_cast<TMeteoMens&>(aTool);
  return T("MeteoMonthlyComputations") + " " + T("AtXX", {std::string_view(tool.Site().TitreLieu())}) + " ";
}

// Slots count from 1. A slot outside 1 to 10 gives row 0 instead of an access outside the range.
int MmvRowOf(const TMeteoMens& aTool, int k) {
  return k >= 1 && k <= 10 ? aTool.SelectList[static_cast<size_t>(k)] : 0;
}

}  // namespace

// A unit without a case keeps the decimals of the channel before, and Paint starts that chain at
// 0. With such a unit, row 19 gives 3 and a following row 5 keeps 3, but row 5 alone gives 0.
int MeteoMensPlotDecimals(tUnitIdent aUnit, int aRow, int aPrevious) {
  if (aRow > 18) return 3;
  switch (aUnit) {
    case uiMJ_m2: return 0;
    case uiMJ_m2_d: return 1;
    case uiMJ_m2_m: return 0;
    case uiW_m2: return 1;
    case uikWh_m2: return 0;
    case uikWh_m2_d: return 2;
    case uikWh_m2_m: return 0;
    default: return aPrevious;
  }
}

// Nothing is carried over from column to column here: a unit without a case gives 3 decimals. The
// daily MJ and the plain and monthly kWh units get one decimal more than in the plot's legend.
int MeteoMensTabDecimals(tUnitIdent aUnit, int aRow) {
  if (aRow > 18) return 3;
  switch (aUnit) {
    case uiMJ_m2: return 0;
    case uiMJ_m2_d: return 2;
    case uiMJ_m2_m: return 0;
    case uiW_m2: return 1;
    case uikWh_m2: return 1;
    case uikWh_m2_d: return 2;
    case uikWh_m2_m: return 1;
    default: return 3;
  }
}

// ---------------------------------------------------------------- plot

TMeteoMensPlot::TMeteoMensPlot(TMeteoMens& aMeteoMens, tPlotMode aPlotMode)
    : TPlotCourbe(aPlotMode, true), MeteoMens(aMeteoMens) {
  if (aPlotMode == tPlotMode::pmForm) FormCaption = MmvTitle(MeteoMens);
  // Only the view's own count is limited: with 8 values chosen, the tool keeps its 8 and the plot
  // shows the first five.
  NSelPlot = std::clamp(MeteoMens.NSelect, 0, 5);
}

void TMeteoMensPlot::Paint() {
  // The tool may compute its whole year for the legends: the hourglass until the bars are drawn.
  const TBusyCursor busy;
  TPlotCourbe::Paint();
  if (Canvas == nullptr) return;
  TMeteoMens& tool = MeteoMens;
  NSelPlot = std::clamp(tool.NSelect, 0, 5);
  AxeX->SetAxeTime(tAxeType::atMonths, MakeTDate(90, 1, 1, 0, 0, 0), MakeTDate(90, 12, 31, 23, 0, 0), false);
  // Clearing all five channels keeps a paint with fewer values from showing the points of a
  // channel that is no longer chosen.
  for (int c = 1; c <= 5; ++c) NPlotVal[static_cast<size_t>(c)] = 0;
  double yMax = 0;
  for (int k = 1; k <= NSelPlot; ++k) {
    const int kind = TMeteoMens::NoValeurMens(MmvRowOf(tool, k));
    std::vector<float>& x = XPl[static_cast<size_t>(k)];
    std::vector<float>& y = YPl[static_cast<size_t>(k)];
    x.assign(12, 0);
    y.assign(12, 0);
    for (int m = 1; m <= 12; ++m) {
      x[static_cast<size_t>(m - 1)] = static_cast<float>(m - 1);
      y[static_cast<size_t>(m - 1)] = static_cast<float>(tool.ValeurMens(m, kind, 22, tool.UnitAff));
      yMax = std::max(yMax, static_cast<double>(y[static_cast<size_t>(m - 1)]));
    }
    NPlotVal[static_cast<size_t>(k)] = 12;
  }
  SetDebBin(AxeX->MainDiv, 1.0, NSelPlot, 1, 0.8);
  AxeY->ValMin = AxeY->ValLow = 0;
  // The headroom grows with the number of channels: a maximum of 200 gives an axis up to 214 with
  // one value and up to 246 with five.
  AxeY->ValMax = yMax * (1.03 + 0.04 * NSelPlot);
  // With no value chosen, or nothing above zero, the axis would have no height.
  if (AxeY->ValMax <= 0) AxeY->ValMax = 1;
  if (NPaint <= 1) AxeY->SetAxe = saValUp | saValDiv | saSubDiv;
  if (NSelPlot > 0 && MmvRowOf(tool, NSelPlot) <= 18 && AxeY->Title.empty())
    AxeY->Title = TUnits::UName(tool.UnitAff == uiNone ? uiMJ_m2 : tool.UnitAff, true);
  if (!PrintON && fPrintTitle) {
    if (Tit1.empty()) Tit1 = T("MeteoMonthlyComputations");
    if (Tit2.empty()) Tit2 = tool.OrientParams().Title(15);
  }
  DrawFrame(0, true, true, true, true, false);
  AxeY->SetAxe = 0;
  int dec = 0;
  for (int k = 1; k <= NSelPlot; ++k) {
    const int row = MmvRowOf(tool, k);
    const int kind = TMeteoMens::NoValeurMens(row);
    const double year = tool.ValeurMens(13, kind, 22, tool.UnitAff);
    dec = MeteoMensPlotDecimals(tool.UnitAff, row, dec);
    const tUnitIdent unit = row > 18 ? uiRatio : (tool.UnitAff == uiNone ? uiMJ_m2 : tool.UnitAff);
    TitC[static_cast<size_t>(k)] = TMeteoMens::ValueRowLong(row) + "  " + ReStr(year, 0, static_cast<uint8_t>(dec)) + " " +
                                   TUnits::UName(unit);
    DrawValues(k, tCurveType::ctHisto, TLineFmt::lfSingle, 0, ColorPlotPr(k, 0));
  }
}

// ---------------------------------------------------------------- table

TMeteoMensTab::TMeteoMensTab(tTablMode aTablMode, int aWidth, int aHeight, TMeteoMens& aMeteoMens, bool aPrintTitle)
    : TTableau(aTablMode, MmvTitle(aMeteoMens), aWidth, aHeight), MeteoMens(aMeteoMens) {
  if (aPrintTitle) {
    TitTab1 = T("MonthlyMeteo") + " " + T("AtXX", {std::string_view(MeteoMens.Site().TitreLieu())});
    TitTab2 = MeteoMens.OrientParams().Title(15);
  }
  // The limit is written back to the tool, so that the columns, the legend lines and the selection
  // agree. One more column holds the month names.
  MeteoMens.NSelect = std::clamp(MeteoMens.NSelect, 0, 8);
  SetNCol(MeteoMens.NSelect + 1);
  // Two heading rows, twelve months and the year: month m goes to row m + 2, the year (13) to row
  // 15.
  SetNLig(15);
  const double s = TableScreenMetrics().Scale;
  XT = static_cast<int>(std::lround(5 * s));
  YT = static_cast<int>(std::lround(50 * s));
  // XT must be set before this line. At a scale of 1 the table is 35 narrower than the client
  // width: twice the margin of 5, and 25 more.
  WT = static_cast<int>(std::lround(WClient - 2 * XT - 25 * s));
  const std::string& name = MeteoMens.Site().SiteName;
  NomFTab = NomFichValide(name.substr(0, Utf8PrefixBytes(name, 12)) + "_0.CSV", false, false);
  // Comes last because it uses NSelect, the rows and YT. Inside this constructor the call reaches
  // this class's SetupCadres, not that of a derived class.
  SetupCadres(7);
}

// Bit 1 of Opt asks for the layout. Row and column sizes are changed before the base version runs;
// the legend positions follow it, as they rest on the table's top and height. Without the bit only
// the base version runs.
void TMeteoMensTab::SetupCadres(int Opt) {
  if (Opt & 1) {
    SetupStandard();
    Colonne[1].Dimension = static_cast<int>(std::lround(Colonne[1].Dimension * 1.2));
    Ligne[1].Cadre = 0;
    Ligne[1].PosText = 0;
    Ligne[2].Cadre = 1;
    Ligne[2].PosText = 3;
    Ligne[2].Dimension = static_cast<int>(std::lround(1.25 * Interligne));
    Ligne[15].PosText = static_cast<int>(std::lround(4 * EchellePr));
    Ligne[14].Dimension = static_cast<int>(std::lround(1.4 * Interligne));
    Ligne[14].Cadre = 1;
    // The legend lines below the table: room for them and one line more.
    YP[20] = static_cast<int>(std::lround((MeteoMens.NSelect + 1) * Interligne));
  }
  TTableau::SetupCadres(Opt);
  if (Opt & 1) {
    XP[3] = static_cast<int>(std::lround(80 * EchellePr));
    XP[4] = static_cast<int>(std::lround(160 * EchellePr));
    // Legend line i is centred i - 0.5 lines below the table's bottom: half a line for the first,
    // at YP[5], one and a half for the second. The limit of 15 keeps the index at 19, clear of
    // YP[20], which holds the reserved room.
    for (int i = 1; i <= std::min(MeteoMens.NSelect, 15); ++i)
      YP[static_cast<size_t>(4 + i)] = static_cast<int>(std::lround(YT + HT + (i - 0.5) * Interligne));
  }
}

void TMeteoMensTab::Paint() {
  TTableau::Paint();
  TMeteoMens& tool = MeteoMens;
  const tUnitIdent unit = tool.UnitAff == uiNone ? uiMJ_m2 : tool.UnitAff;
  // The legend belongs to drawing only; in another write mode just the cells are passed on. Its
  // heading shares YP[5] with the first legend line.
  if (WriteON == kTabDraw) TextOutTab(0, 0, XT, YP[5], T("Legends") + ":");
  for (int k = 2; k <= NCol; ++k) {
    const int row = MmvRowOf(tool, k - 1);
    TextCell(TMeteoMens::ValueRowShort(row), k, 1);
    if (WriteON == kTabDraw) {
      TextOutTab(0, 0, XP[3], YP[static_cast<size_t>(std::min(4 + k - 1, 20))], TMeteoMens::ValueRowShort(row));
      TextOutTab(0, 0, XP[4], YP[static_cast<size_t>(std::min(4 + k - 1, 20))], TMeteoMens::ValueRowLong(row));
    }
  }
  // Rows above 18 are factors without a unit, so their unit cell stays empty.
  for (int k = 2; k <= NCol; ++k) TextCell(MmvRowOf(tool, k - 1) <= 18 ? TUnits::UName(unit) : std::string(), k, 2);
  for (int m = 1; m <= 13; ++m) {
    const int r = m + 2;
    TextCell(m <= 12 ? MonthName(m, 0, true) : T("Year_Fem"), 1, r);
    for (int k = 2; k <= NCol; ++k) {
      const int row = MmvRowOf(tool, k - 1);
      const double v = tool.ValeurMens(m, TMeteoMens::NoValeurMens(row), 33, tool.UnitAff);
      TextCell(ReStr(v, 6, static_cast<uint8_t>(MeteoMensTabDecimals(tool.UnitAff, row))), k, r);
    }
  }
}

}  // namespace tarvik
