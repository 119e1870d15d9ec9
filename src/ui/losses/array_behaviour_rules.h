#pragma once
// What the array behaviour tool computes between its controls, without a window: the mismatch study's groups of
// cells or modules, and its spread typed either as a value (RMS or half-width, in A or V) or as a share of the
// unit's short-circuit current or open-circuit voltage, kept consistent whichever the user typed.
#include <cstdint>

namespace tarvik {
class TMainArray;
class TMismatch;
class TPVModule;
struct TShadedCellStudy;
}  // namespace tarvik

namespace tarvik::ui {

// What the user touched last, as far as the spread cares.
enum class TMisSender : uint8_t { msNone, msConditions, msGrouping, msIscRms, msIscPc, msVocRms, msVocPc, msOther };

// The module counts kept while the cells of a module are studied.
struct TMisKeptCounts {
  int32_t NSerie = 6, NParall = 10;
};

// Cells or modules: to cells, the counts of modules are kept and the module's cells in series and in parallel
// taken; back to modules, the kept counts come back. Nothing happens without a change.
void MisSetGrouping(TMismatch& bStudy, bool aCells, TMisKeptCounts& bKept);

// The unit's short-circuit current and open-circuit voltage at the study's conditions (a cell's for cells), then
// the spread made consistent: a typed value gives the share, a typed share (or new conditions) the value. For
// cells the voltage spread is none (a cell's voltage hardly differs). Without a valid module nothing changes.
void MisUpdateSpread(TMismatch& bStudy, TMisSender aSender);

// The study of an array: the module of its selected sub-array and its mean string (modules in series, strings);
// false when the array has no sub-array with a module.
bool MisTakeArray(TMismatch& bStudy, const TMainArray& aArray);

// ---- The shaded-cells page ----

// The bypass diodes a module usually has: 2 up to 36 cells in series, 3 up to 72, 4 above.
int32_t ShdDefaultDiodes(int32_t aNCelS);

// What the user touched last, as far as the shaded-cells counts care.
enum class TShdSender : uint8_t { ssNone, ssArrayStudy, ssStringCounts, ssOther };

// The upper limits of the page's counts, and its labels' figures, after ShdFollowStudy.
struct TShdPageFigures {
  int32_t NDiodeMax = 10;       // diodes per module
  int32_t NCellShadedMax = 100;  // shaded cells of the shaded sub-module
  int32_t NSubModMax = 100;      // shaded sub-modules of a string
  int32_t CellsPerDiode = 0;     // 0 without diodes
  int32_t ShadedCells = 0;       // in the whole array
  double ShadedCellsPc = 0;      // of the array's cells, %
  double SubModShadedPc = 0;     // of the first string's sub-modules, %
};

// The study's counts made consistent with the module and the study kind, as the page shows them: a one-module
// study has one module; the string study uses the module's own diodes, or none when it is without diodes (the
// study chosen again puts the diodes back); the sub-modules of a string follow the
// diodes and the modules in series (a new string length lowers the shaded counts to it); no more diodes than
// cells, no more shaded cells than a sub-module has.
TShdPageFigures ShdFollowStudy(TShadedCellStudy& bStudy, const TPVModule& aModule, TShdSender aSender);

}  // namespace tarvik::ui
