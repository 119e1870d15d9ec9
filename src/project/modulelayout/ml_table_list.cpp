// The layout's tables as a list by orientation: per-orientation counts and extents, the plot origins of the
// layout drawing, and the grid of lines (from the bottom) and columns (from the left) in which the automatic
// attribution walks the tables, columns shared by the tables that stand above one another.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "project/array/main_array.h"
#include "project/modulelayout/ml_display.h"
#include "project/modulelayout/module_layout.h"
#include "project/scene_link/variant_scene.h"
#include "util/core/error_messages.h"
#include "util/core/log.h"
#include "util/core/texts.h"

namespace tarvik {

namespace {

// Keeps the tables in a list whose order itself carries meaning: after SetNoLigNoCol it runs by
// effective orientation, then line, then position from left to right. Plot origins come first,
// because the lines are found from vertical overlaps and the columns from horizontal ones; the
// grid in turn is what the spreading of the drawing reads. AlignColumns then shifts column numbers
// without moving a table in the list. List numbers are 1-based with 0 for none, and in most
// filters orientation 0 stands for all. Queries choose tables either by their own orientation or
// by the effective one, which differ for the opposite half of a dome.
bool MLListEff(const TMLTable& t, int32_t aNoOrient) { return aNoOrient == 0 || t.NoOrientEff() == aNoOrient; }
// By the table's own number, so the opposite half of a dome counts under its own orientation and
// not under that of the main half.
bool MLListNum(const TMLTable& t, int32_t aNoOrient) { return aNoOrient == 0 || t.NoOrient3D == aNoOrient; }
bool MLListBy(const TMLTable& t, int32_t aNoOrient, bool aOrientEff) {
  return aOrientEff ? MLListEff(t, aNoOrient) : MLListNum(t, aNoOrient);
}

// A table of the orientation's extent on the drawing: effective or associated, by number or associated (and
// selected) while a print page is painted.
bool MLListOnDrawing(const TModuleLayout& aLayout, int32_t aNoItem, int32_t aNoOrient) {
  const TMLTable& t = *aLayout.MLTable(aNoItem);
  if (aLayout.PaintFromPrintForm && aLayout.ActualMLPrintPage != nullptr)
    return (t.NoOrient3D == aNoOrient || t.NoOrientAss() == aNoOrient) && aLayout.CountsOnDrawing(aNoItem);
  return t.NoOrientEff() == aNoOrient || t.NoOrientAss() == aNoOrient;
}

}  // namespace

// Only the value 2 counts. SetNoLigNoCol and NLinesInOrient then treat all orientations as one
// grid, under number 0.
bool TModuleLayout::isTracking() const {
  const TVariantScene* scene = ShdScene();
  return scene != nullptr && scene->IsTracking() == 2;
}

// A number outside the list is ignored. The circuits must let go of the modules before the erase,
// while the module objects still exist. The tables behind move down by one list number;
// SetNoLigNoCol is what writes NoMLTable afresh.
void TModuleLayout::DeleteMLTable(int32_t aNoItem) {
  if (aNoItem < 1 || aNoItem > NMLTables()) return;
  auto& o = MLTables[static_cast<size_t>(aNoItem - 1)];
  if (o) static_cast<TMLTable*>(o.get())->ForgetModulesInCircuits();
  MLTables.erase(MLTables.begin() + (aNoItem - 1));
}

int32_t TModuleLayout::FirstTableInOrient(int32_t aNoOrient) const {
  for (int32_t i = 1; i <= NMLTables(); ++i)
    if (MLTable(i)->NoOrient3D == aNoOrient) return i;
  return 0;
}

// Takes the mouse position in drawing coordinates. The edges belong to the table, so on a shared
// edge the table that comes first in the list wins.
int32_t TModuleLayout::GetNoTableSel(int32_t aNoOrient, double aXMouse, double aYMouse) const {
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    const TMLTable& t = *MLTable(i);
    if (t.NoOrient3D == aNoOrient && aXMouse >= t.XPlotOrig && aXMouse <= t.XPlotRight() && aYMouse >= t.YPlotOrig &&
        aYMouse <= t.YPlotTop())
      return i;
  }
  return 0;
}

// Searches from the table after aNoLastTable and wraps round, so repeated calls cycle through the
// tables of a string. With five tables and a last one of 3 the order is 4, 5, 1, 2, 3; a last one
// of 0 gives a plain search from the start.
int32_t TModuleLayout::GetTableContainingAString(int32_t aNoString, int32_t aNoLastTable) const {
  auto holds = [&](int32_t i) {
    const TMLTable& t = *MLTable(i);
    return std::any_of(t.Modules.begin(), t.Modules.end(), [&](const auto& m) { return m->NoStringPar == aNoString; });
  };
  for (int32_t i = std::max(aNoLastTable, 0) + 1; i <= NMLTables(); ++i)
    if (holds(i)) return i;
  // The last table itself comes at the very end, so it is found again if it is the only one. The
  // min keeps a number beyond the list within range.
  for (int32_t i = 1; i <= std::min(aNoLastTable, NMLTables()); ++i)
    if (holds(i)) return i;
  return 0;
}

int32_t TModuleLayout::GetNTablesSel() const {
  int32_t n = 0;
  for (int32_t i = 1; i <= NMLTables(); ++i) n += MLTable(i)->IsSelected ? 1 : 0;
  return n;
}

void TModuleLayout::ResetSelected() {
  for (int32_t i = 1; i <= NMLTables(); ++i) MLTable(i)->IsSelected = false;
}

// Tables whose orientation is still undefined have no say, and a list with none defined counts as
// identical.
bool TModuleLayout::AllModOrientIdentical(int32_t aNoOrient) const {
  tModuleOrient first = moUndef;
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    const TMLTable& t = *MLTable(i);
    if (!MLListEff(t, aNoOrient) || t.ModOrient == moUndef) continue;
    if (first == moUndef) first = t.ModOrient;
    else if (t.ModOrient != first) return false;
  }
  return true;
}

int32_t TModuleLayout::NTablesInOrient(int32_t aNoOrient) const {
  int32_t n = 0;
  for (int32_t i = 1; i <= NMLTables(); ++i) n += MLTable(i)->NoOrient3D == aNoOrient ? 1 : 0;
  return n;
}

int32_t TModuleLayout::NLinesInOrient(int32_t aNoOrient, bool aOrientEff) const {
  if (aNoOrient > 0) return NoLigMax(aNoOrient, aOrientEff) - NoLigMin(aNoOrient, aOrientEff) + 1;
  // When tracking, the lines are numbered through all orientations, so a single span is right.
  if (isTracking()) return NoLigMax(0, false) - NoLigMin(0, false) + 1;
  int32_t n = 0;
  for (int32_t o = 1; o <= NOrientations; ++o) n += NoLigMax(o, false) - NoLigMin(o, false) + 1;
  return n;
}

int32_t TModuleLayout::NModNotAttributedInTables(int32_t aNoOrient, bool aSelection) const {
  int32_t n = 0;
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    const TMLTable& t = *MLTable(i);
    if (MLListNum(t, aNoOrient) && (!aSelection || t.IsSelected)) n += t.NModNotAttributed();
  }
  return n;
}

// The flag lets the first matching table replace the starting 0, which would otherwise win against
// every positive line number. With no match the result is 0.
int32_t TModuleLayout::NoLigMin(int32_t aNoOrient, bool aOrientEff) const {
  int32_t v = 0;
  bool any = false;
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    const TMLTable& t = *MLTable(i);
    if (!MLListBy(t, aNoOrient, aOrientEff)) continue;
    v = any ? std::min(v, t.NoLigTable) : t.NoLigTable;
    any = true;
  }
  return v;
}

int32_t TModuleLayout::NoLigMax(int32_t aNoOrient, bool aOrientEff) const {
  int32_t v = 0;
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    const TMLTable& t = *MLTable(i);
    if (MLListBy(t, aNoOrient, aOrientEff)) v = std::max(v, t.NoLigTable);
  }
  return v;
}

int32_t TModuleLayout::NoColMin(int32_t aNoOrient, int32_t aNoLine, bool aOrientEff) const {
  int32_t v = 1000;
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    const TMLTable& t = *MLTable(i);
    if (MLListBy(t, aNoOrient, aOrientEff) && (aNoLine == 0 || t.NoLigTable == aNoLine)) v = std::min(v, t.NoColTable);
  }
  return v;
}

int32_t TModuleLayout::NoColMax(int32_t aNoOrient, int32_t aNoLine, bool aOrientEff) const {
  int32_t v = 0;
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    const TMLTable& t = *MLTable(i);
    if (MLListBy(t, aNoOrient, aOrientEff) && (aNoLine == 0 || t.NoLigTable == aNoLine)) v = std::max(v, t.NoColTable);
  }
  return v;
}

// Together with NoTableEndLine this gives the stretch of the list that holds a line. Callers walk
// from the first to the last without testing the line again, so they depend on the list order that
// SetNoLigNoCol sets up. 0 means that the line is empty.
int32_t TModuleLayout::NoTableBegLine(int32_t aNoOrient, int32_t aNoLine) const {
  for (int32_t i = 1; i <= NMLTables(); ++i)
    if (MLListEff(*MLTable(i), aNoOrient) && MLTable(i)->NoLigTable == aNoLine) return i;
  return 0;
}

int32_t TModuleLayout::NoTableEndLine(int32_t aNoOrient, int32_t aNoLine) const {
  for (int32_t i = NMLTables(); i >= 1; --i)
    if (MLListEff(*MLTable(i), aNoOrient) && MLTable(i)->NoLigTable == aNoLine) return i;
  return 0;
}

// Includes the tables whose dome partner is in the orientation, so both halves are drawn from a
// common origin. Coordinates may be negative, hence the flag instead of a starting value; without
// any table the result is 0.
double TModuleLayout::X3DRotOrigMin(int32_t aNoOrient) const {
  double v = 0;
  bool any = false;
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    const TMLTable& t = *MLTable(i);
    if ((t.NoOrient3D != aNoOrient && t.NoOrientAss() != aNoOrient) || !CountsOnDrawing(i)) continue;
    v = any ? std::min(v, t.X3DRotOrig) : t.X3DRotOrig;
    any = true;
  }
  return v;
}

double TModuleLayout::Y3DRotOrigMin(int32_t aNoOrient) const {
  double v = 0;
  bool any = false;
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    const TMLTable& t = *MLTable(i);
    if ((t.NoOrient3D != aNoOrient && t.NoOrientAss() != aNoOrient) || !CountsOnDrawing(i)) continue;
    v = any ? std::min(v, t.Y3DRotOrig) : t.Y3DRotOrig;
    any = true;
  }
  return v;
}

double TModuleLayout::PlotXMaxValue(int32_t aNoOrient) const {
  double v = 0;
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    const TMLTable& t = *MLTable(i);
    if (MLListOnDrawing(*this, i, aNoOrient)) v = std::max(v, t.XPlotRight());
  }
  return v;
}

double TModuleLayout::PlotYMaxValue(int32_t aNoOrient) const {
  double v = 0;
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    const TMLTable& t = *MLTable(i);
    if (MLListOnDrawing(*this, i, aNoOrient)) v = std::max(v, t.YPlotTop());
  }
  return v;
}

bool TModuleLayout::HasDomes(int32_t aNoOrient) const {
  for (int32_t i = 1; i <= NMLTables(); ++i)
    if (MLListEff(*MLTable(i), aNoOrient) && MLTable(i)->IsDomeOpposite()) return true;
  return false;
}

// Also true when no table has the orientation. It compares the number literally, so 0 does not
// stand for all here.
bool TModuleLayout::IsOnlyDomes(int32_t aNoOrient) const {
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    const TMLTable& t = *MLTable(i);
    if (t.NoOrient3D == aNoOrient && !t.IsDomeOpposite()) return false;
  }
  return true;
}

// Marks the table it returns, so repeated calls without aAbsolute go through the tables from the
// bottom up. With aAbsolute the marks are ignored in the search, but the table found is marked all
// the same. Of several at the same height the first in the list is taken.
int32_t TModuleLayout::LowerYTable(int32_t aNoOrient, bool aAbsolute) {
  int32_t best = 0;
  double y = 100000;
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    const TMLTable& t = *MLTable(i);
    if (!MLListEff(t, aNoOrient)) continue;
    if (!aAbsolute && ((t.Calcul >> TMLTable::kBitLowerYFound) & 1u) != 0) continue;
    if (t.YPlotOrig < y) {
      y = t.YPlotOrig;
      best = i;
    }
  }
  if (best > 0) MLTable(best)->Calcul |= 1u << TMLTable::kBitLowerYFound;
  return best;
}

// An exchange sort with a shrinking gap: ten tables are passed with gaps 5, 2 and 1, then with 1
// until a pass changes nothing. The effective orientation comes first in the comparison, so the
// halves of a dome fall into one group. Tables that compare equal may change their relative order.
void TModuleLayout::SortTablesByYPlot() {
  const size_t n = MLTables.size();
  auto later = [](const TObjPV* a, const TObjPV* b) {
    const auto* ta = static_cast<const TMLTable*>(a);
    const auto* tb = static_cast<const TMLTable*>(b);
    // Strictly later only: if equal tables were exchanged as well, the last passes would never
    // come to rest.
    return tb->NoOrientEff() < ta->NoOrientEff() ||
           (tb->NoOrientEff() == ta->NoOrientEff() && tb->YPlotOrig < ta->YPlotOrig);
  };
  size_t gap = std::max<size_t>(n / 2, 1);
  for (;;) {
    bool exchanged = false;
    for (size_t i = 0; i + gap < n; ++i) {
      auto& a = MLTables[i];
      auto& b = MLTables[i + gap];
      if (!a || !b) continue;
      if (later(a.get(), b.get())) {
        std::swap(a, b);
        exchanged = true;
      }
    }
    if (gap == 1 && !exchanged) break;
    gap = std::max<size_t>(gap / 2, 1);
  }
}

// Needs the plot origins. For each orientation it gives out lines from the bottom up, sorts every
// line from left to right and then aligns the columns between lines. A table that cannot be placed
// keeps line and column 0, which VerifColAlignment reports.
tErrorRec TModuleLayout::SetNoLigNoCol() {
  tErrorRec rec;
  SortTablesByYPlot();
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    TMLTable& t = *MLTable(i);
    t.NoMLTable = i;
    t.NoLigTable = t.NoColTable = 0;
  }
  std::vector<int32_t> orients;
  if (isTracking()) orients.push_back(0);
  else
    for (int32_t o = 1; o <= NOrientations; ++o) orients.push_back(o);
  int32_t unplaced = 0;
  for (const int32_t n : orients) {
    // The extra test on n is needed because IsOnlyDomes does not read 0 as all orientations, so
    // the single pass of a tracking layout could be skipped.
    if (IsOnlyDomes(n) && n != 0) continue;
    unplaced = 0;
    (void)LowerYTable(n, true);
    int32_t L = 1, C = 1, first = 0;
    for (int32_t i = 1; i <= NMLTables(); ++i) {
      TMLTable& t = *MLTable(i);
      if (!MLListEff(t, n)) continue;
      if (first == 0) {
        first = i;
        t.NoLigTable = 1;
        t.NoColTable = 1;
        continue;
      }
      const TMLTable* p = MLTable(i - 1);
      // Thanks to the sort, the table before in the list is the next lower one of the same
      // orientation, so comparing with it alone shows whether a new line may begin.
      const double v = p != nullptr && MLListEff(*p, n) ? t.YOverlap(p) : -2;
      if (v > 1e-9) {
        bool newLine = false;
        for (int32_t j = first; j <= i - 1 && !newLine; ++j) {
          const TMLTable& q = *MLTable(j);
          newLine = MLListEff(q, n) && q.NoLigTable == L && t.IsXPlotOverlap(&q);
        }
        if (newLine) {
          ++L;
          C = 1;
        } else {
          ++C;
        }
        t.NoLigTable = L;
        t.NoColTable = C;
      } else if (std::fabs(v + 1) < 1e-9) {
        ++L;
        C = 1;
        t.NoLigTable = L;
        t.NoColTable = 1;
      } else {
        ++unplaced;
      }
    }
    // Each line's tables from left to right.
    for (int32_t line = 1; line <= L; ++line) {
      const int32_t beg = NoTableBegLine(n, line), end = NoTableEndLine(n, line);
      if (beg == 0) continue;
      // The sort by height leaves the tables of a line in no particular order across, so the
      // columns given so far are provisional.
      const int32_t cnt = end - beg + 1;
      int32_t gap = std::max(cnt / 2, 1);
      for (;;) {
        bool exchanged = false;
        for (int32_t i = beg; i + gap <= end; ++i)
          if (MLTable(i)->XPlotOrig > MLTable(i + gap)->XPlotOrig) {
            std::swap(MLTables[static_cast<size_t>(i - 1)], MLTables[static_cast<size_t>(i + gap - 1)]);
            exchanged = true;
          }
        if (!exchanged) {
          if (gap <= 1) break;
          gap = std::max(gap / 2, 1);
        }
      }
      // The exchanges have moved tables in the list, so both the list number and the column are
      // written again.
      for (int32_t i = beg; i <= end; ++i) {
        MLTable(i)->NoMLTable = i;
        MLTable(i)->NoColTable = i - beg + 1;
      }
    }
    (void)AlignColumns(n);
  }
  if (unplaced > 0) rec.SetError(ewMLA_TablesNotOnLine, {}, std::to_string(unplaced));
  if (rec.HasErrorOrWarning())
    WriteLogMsg(rec.EMessage + "\r\n" + tarvik::DisplayStr(TMLTables{*this}, 1 << 16, 0), "TMLTables", "SetNoLigNoCol ERR", ltErr);
  return rec;
}

// Moves every table of the line from column aNoColDeb on. The shift may be negative, and
// AlignColumns uses that to bring the lowest column down to 1.
void TModuleLayout::ShiftTablesRight(int32_t aNoOrient, int32_t aNoLine, int32_t aNoColDeb, int32_t aShift) {
  const int32_t beg = NoTableBegLine(aNoOrient, aNoLine), end = NoTableEndLine(aNoOrient, aNoLine);
  if (beg == 0) return;
  for (int32_t i = beg; i <= end; ++i)
    if (MLTable(i)->NoColTable >= aNoColDeb) MLTable(i)->NoColTable += aShift;
}

// The mirror image: the tables up to and including aNoColDeb move towards lower columns, which may
// go below 1.
void TModuleLayout::ShiftTablesLeft(int32_t aNoOrient, int32_t aNoLine, int32_t aNoColDeb, int32_t aShift) {
  const int32_t beg = NoTableBegLine(aNoOrient, aNoLine), end = NoTableEndLine(aNoOrient, aNoLine);
  if (beg == 0) return;
  for (int32_t i = beg; i <= end; ++i)
    if (MLTable(i)->NoColTable <= aNoColDeb) MLTable(i)->NoColTable -= aShift;
}

// Works upwards through pairs of neighbouring lines, taking line L as settled and fitting line L +
// 1 to it. Only column numbers change, never the order in the list, so the bounds read for each
// pair stay valid throughout.
tErrorRec TModuleLayout::AlignColumns(int32_t aNoOrient) {
  const int32_t n = aNoOrient;
  const int32_t NL = NoLigMax(n, true);
  for (int32_t L = 1; L < NL; ++L) {
    const int32_t beg0 = NoTableBegLine(n, L), end0 = NoTableEndLine(n, L);
    const int32_t beg1 = NoTableBegLine(n, L + 1), end1 = NoTableEndLine(n, L + 1);
    if (beg0 == 0 || beg1 == 0) continue;
    // The anchor: the first table of line L that overlaps one of line L + 1, with the one it overlaps most.
    int32_t a = 0, b = 0;
    for (int32_t i = beg0; i <= end0 && a == 0; ++i) {
      double best = 0;
      int32_t bi = 0;
      for (int32_t j = beg1; j <= end1; ++j) {
        const double x = MLTable(i)->XOverlap(MLTable(j));
        // The negative codes for no overlap fall out here, and of equal overlaps the leftmost
        // table is kept.
        if (x > 0 && x > best) {
          best = x;
          bi = j;
        }
      }
      if (bi > 0) {
        a = i;
        b = bi;
      }
    }
    if (a == 0) continue;
    // The whole upper line moves so that the two anchor tables share a column: with the lower one
    // in column 3 and the upper one in column 1, all its tables move by 2.
    const int32_t d = MLTable(a)->NoColTable - MLTable(b)->NoColTable;
    if (d != 0)
      for (int32_t j = beg1; j <= end1; ++j)
        if (MLTable(j)->NoColTable >= -10) MLTable(j)->NoColTable += d;
    // The walk from the anchor: tables above one another take one column, a table standing beside the other
    // line's pushes the columns after it.
    int32_t steps = 0;
    bool again = true;
    // Each pass starts again from the anchor, because a pushed column can upset pairs already
    // passed. The step count runs over all passes of this pair of lines, so the pushing comes to
    // an end in any case.
    while (again && steps < 101) {
      again = false;
      int32_t g = a, h = b;
      while (g <= end0 && steps < 101) {
        ++steps;
        TMLTable* G = MLTable(g);
        TMLTable* H = h <= end1 ? MLTable(h) : nullptr;
        // The upper line has no table left, or its next one is in a later column, so nothing
        // stands above this one and only the lower line moves on.
        if (H == nullptr || H->NoLigTable != L + 1 || H->NoColTable > G->NoColTable) {
          ++g;
          continue;
        }
        const double x = G->XOverlap(H);
        if (x > 1e-9) {
          // The branch before has ruled out a larger column above, so this shift is always to the
          // right.
          if (G->NoColTable != H->NoColTable) ShiftTablesRight(n, L + 1, H->NoColTable, G->NoColTable - H->NoColTable);
          ++g;
          // Code -1: the lower table starts to the right of the upper one although both have the
          // same column. With both in column 2, the lower one goes to 3 and the upper one keeps 2.
          ++h;
        } else if (x == -1 && G->NoColTable == H->NoColTable) {
          const int32_t col = G->NoColTable;
          // All the lines up to L are pushed together, so the columns already aligned among them
          // stay aligned.
          for (int32_t k = 1; k <= L; ++k) ShiftTablesRight(n, k, col, 1);
          ++h;
          // Code -2 is the opposite case: the upper table lies to the right, so it and the rest of
          // its line move on by one column.
          again = true;
        } else if (x == -2 && G->NoColTable == H->NoColTable) {
          ShiftTablesRight(n, L + 1, H->NoColTable, 1);
          ++g;
          again = true;
        } else {
          ++g;
          ++h;
        }
      }
    }
  }
  // The shifts may leave the lowest column at a number other than 1. With a lowest of -1 every
  // line moves by 2, so columns -1, 0, 1 become 1, 2, 3 and the alignment is kept.
  const int32_t c0 = NoColMin(n, 0, true);
  if (c0 != 1 && c0 != 1000)
    for (int32_t k = 1; k <= NL; ++k) ShiftTablesRight(n, k, c0, 1 - c0);
  return {};
}

// Checks in three stages, each of which needs the one before: every table has a place, neighbours
// in the list are in ascending order, and tables in the same column of successive lines overlap
// horizontally.
tErrorRec TModuleLayout::VerifColAlignment(int32_t aNoOrient) const {
  tErrorRec rec;
  const int32_t n = aNoOrient;
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    const TMLTable& t = *MLTable(i);
    if (MLListEff(t, n) && (t.NoLigTable == 0 || t.NoColTable == 0)) {
      rec.SetError(efMLT_TableNoLigNoColUndef);
      return rec;
    }
  }
  std::string prefix, lines, cols, dups;
  for (int32_t i = 1; i < NMLTables(); ++i) {
    const TMLTable& t = *MLTable(i);
    const TMLTable& u = *MLTable(i + 1);
    // Line and column numbers can be compared only within one effective orientation, so the pair
    // where the list passes to the next one is skipped.
    if (!MLListNum(t, n) || t.NoOrientEff() != u.NoOrientEff()) continue;
    if (u.NoLigTable < t.NoLigTable) lines += std::to_string(u.NoMLTable) + ", ";
    else if (u.NoLigTable == t.NoLigTable && u.NoColTable < t.NoColTable) cols += std::to_string(u.NoMLTable) + ", ";
    else if (u.NoLigTable == t.NoLigTable && u.NoColTable == t.NoColTable) dups += std::to_string(u.NoMLTable) + ", ";
    if (NOrientations > 1) prefix = "Orientation #" + std::to_string(t.NoOrient3D) + " : ";
    // The lists grow from pair to pair and the error is set anew each time, so the final one names
    // all tables of its kind. A fault in the lines takes precedence over one in the columns, and
    // that over duplicates.
    if (!lines.empty()) rec.SetError(efGEN_Error, {}, prefix + "NoLine order error :", "NoTable = " + lines);
    else if (!cols.empty()) rec.SetError(efGEN_Error, {}, prefix + "NoColumns order error :", "NoTable = " + cols);
    else if (!dups.empty()) rec.SetError(efGEN_Error, {}, prefix + "Duplicated NoColumns :", "NoTable = " + dups);
  }
  if (rec.HasErrorOrWarning()) return rec;
  std::string list;
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    const TMLTable& t = *MLTable(i);
    if (!MLListNum(t, n)) continue;
    // For every orientation (n 0, as the scene link asks) the table above is looked for in the table's own
    // orientation: looked for under orientation 0 it would never be found and the check never fire.
    const TMLTable* up = MLTableByLigCol(n == 0 ? t.NoOrient3D : n, t.NoLigTable + 1, t.NoColTable);
    if (up != nullptr && !t.IsXPlotOverlap(up))
      list += "Lig = " + std::to_string(up->NoLigTable) + ", Col = " + std::to_string(up->NoColTable) + "; ";
  }
  if (!list.empty()) {
    if (NOrientations > 1 && n > 0) prefix = "Orientation #" + std::to_string(n) + " : ";
    rec.SetError(efGEN_Error, {}, prefix + "NoColumns not aligned:", list);
  }
  return rec;
}

// Moves the tables so that the lowest origins come to 1 on both axes: with a minimum of -12.5, a
// table at -2.5 is drawn at 11. A positive scale then widens narrow gaps between lines. That part
// reads the list and line numbers, so it needs the grid from SetNoLigNoCol, which itself needs the
// origins set here.
void TModuleLayout::SetPlotOrig(int32_t aNoOrient, double aAxisScale) {
  const int32_t n = aNoOrient;
  DOrigExt = 1;
  const double x0 = X3DRotOrigMin(n) - 1, y0 = Y3DRotOrigMin(n) - 1;
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    TMLTable& t = *MLTable(i);
    if (t.NoOrient3D != n && t.NoOrientAss() != n) continue;
    t.XPlotOrig = t.X3DRotOrig - x0;
    t.YPlotOrig = t.Y3DRotOrig - y0;
  }
  if (aAxisScale <= 0) return;
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    const TMLTable& t = *MLTable(i);
    if (t.NoOrient3D != n) continue;
    const TMLTable* u = nullptr;
    // Takes the first table of the next line as the measure for the gap, not necessarily the one
    // directly above.
    for (int32_t j = t.NoMLTable + 1; j <= NMLTables() && u == nullptr; ++j)
      if (MLTable(j)->NoOrient3D == n && MLTable(j)->NoLigTable == t.NoLigTable + 1) u = MLTable(j);
    if (u == nullptr) continue;
    const double gapNow = t.DistYTables(u);
    // The two halves of a dome are kept close together, while other lines get more than four times
    // that distance.
    const double k = t.IsDomeMainOrient() && u->IsDomeOpposite() ? 1.2 : 5.0;
    // The scale is rounded up to a tenth before the factor applies: 0.23 becomes 0.3 and asks for
    // 1.5, or 0.36 between dome halves. The 1e-9 keeps a value a hair above a whole tenth from
    // being rounded up to the next.
    const double gapMin = k * std::ceil(10 * aAxisScale - 1e-9) / 10;
    // Everything above the line rises by what is missing, so the gaps higher up are kept: a gap of
    // 0.9 where 1.5 is wanted lifts all the higher lines by 0.6. The next table of the same line
    // then measures the gap already widened and does not add to it again.
    if (gapMin > gapNow && gapMin - gapNow > 1e-9)
      for (int32_t j = 1; j <= NMLTables(); ++j) {
        TMLTable& w = *MLTable(j);
        if (w.NoOrient3D == n && w.NoLigTable > t.NoLigTable) w.YPlotOrig += gapMin - gapNow;
      }
  }
}

// Stops at the first table with a module side below 0.01 and names it by its list number. The
// context is filled in even when all sizes are in order.
tErrorRec TModuleLayout::CheckPVModuleSizes() const {
  tErrorRec rec;
  rec.EContext = T("ModuleLayout", toCapital);
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    const TMLTable& t = *MLTable(i);
    if (t.ModLength < 0.01 || t.ModWidth < 0.01) {
      std::string field = T("Field");
      // The cast to unsigned char is required, since toupper is undefined for the negative values
      // a plain char can hold.
      if (!field.empty()) field[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(field[0])));
      rec.SetError(efMLT_PVModuleSizeNotDef, {}, field + " #" + std::to_string(i));
      rec.EAdvice = GetErrorMessage(eiMLT_PVModuleSizeNotDef);
      return rec;
    }
  }
  return rec;
}

// Only the first table that fails is reported, and its Comment takes the place of the general
// context to show which one it is.
tErrorRec TModuleLayout::VerifModulesMatchMLTables() const {
  tErrorRec rec;
  rec.EContext = T("ModuleLayout", toCapital);
  for (int32_t i = 1; i <= NMLTables(); ++i) {
    const TMLTable& t = *MLTable(i);
    tErrorRec r = t.VerifModulesMatchMLTable();
    if (r.NotEmpty()) {
      rec = r;
      rec.EContext = t.Comment;
      return rec;
    }
  }
  return rec;
}

}  // namespace tarvik
