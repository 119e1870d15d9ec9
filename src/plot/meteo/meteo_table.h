#pragma once
// The table of meteo data (or of measured data held in the same form): one date column and one column per chosen
// variable, with hourly values, daily sums or monthly sums. On screen it shows a window of rows that a scroll bar
// moves; printed, the same window; written to a file or the clipboard, a chosen period. Monthly tables end with
// the year (or "Sum" when the data are not a calendar year) and mark months with missing days.
#include <array>
#include <cstdint>
#include <string>

#include "meteo/meteo.h"
#include "util/tables/cell_table.h"
#include "util/text/units.h"

namespace tarvik {

inline constexpr TColor kMeteoTabEmptyColor = 0x0080FFFF;    // light yellow: no data in the row
inline constexpr TColor kMeteoTabFlaggedColor = 0x00E2E2E2;  // grey: flagged measured data

// The flag texts of the table: an hour's flag word (empty, "Missing", or the eight low bits as binary digits with a
// space after the fourth), a day's and a month's eliminated hours e or else missing hours m (empty when none).
std::string MeteoHourFlagsText(uint16_t aFlags);
std::string MeteoDayElimText(int aElim, int aMissing);
std::string MeteoMonthElimText(int aElim, int aMissing);

class TMeteoTab : public TTableau {
 public:
  // The table of aMeteo's plot parameters (kind by VarAccDisp, variables VarIDAff[1..NVarAff]). The meteo object
  // must outlive the table.
  TMeteoTab(TMeteo& aMeteo, tTablMode aTablMode, int aWidth, int aHeight);

  void SetupCadres(int Opt) override;
  void Paint() override;
  void PaintFichier() override;
  // One of the shown variables lies on the plane (measured plane global, global or beam on the plane).
  bool VarSimulIncInVarIDAff() const;

  // The first value shown without a scroll bar follows DateDebTab.
  TMeteo& Meteo;
  TMeteoPlotParams Params;
  std::array<uint8_t, 10> NDecCol{};     // 2..9
  std::array<tUnitIdent, 10> UnitCol{};  // 2..9

 private:
  void Paint_Monthly();
  // The texts of a row's variable columns (2..NCol); the row colour may change.
  int NValues() const;
  bool fChanging = false;
};

}  // namespace tarvik
