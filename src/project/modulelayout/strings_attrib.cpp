// The automatic string attribution: the walk of the tables over their grid of lines and columns, the walk of the
// modules inside a table, and the fills built on them (string by string, one module row per input, the
// remaining modules to the next string with room).
#include "project/modulelayout/strings_attrib.h"

#include <algorithm>

#include "base/environment/init_var.h"
#include "project/modulelayout/ml_display.h"
#include "project/modulelayout/module_layout.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/tags/enum_codes.h"
#include "util/tags/tag_list.h"
#include "util/text/enum_info.h"

namespace tarvik {

namespace {

// Bounds the loops in FillOneString, FillActualTable and FillOneRowPerMPPT, whose ends depend on
// table and cursor state. The first two show a warning when they get as far as the last pass; the
// third just stops.
constexpr int32_t kSAttribMaxPasses = 1001;

// Accepts null, so the result of a grid lookup can be tested directly. A suppressed module does
// not count as free even when it has no string.
bool SAttribIsFree(const TModule* m) { return m != nullptr && !m->Suppressed && m->NoStringPar == 0; }

// Advance (along a row, or a column) and next line from a corner and an orientation.
tFillingDirection SAttribAdvance(tFillingOrigin aOrigin, tFillingOrient aOrient) {
  const bool h = aOrient == foHorizontal;
  switch (aOrigin) {
    case foBottomLeft: return h ? diRight : diUp;
    case foBottomRight: return h ? diLeft : diUp;
    case foTopLeft: return h ? diRight : diDown;
    case foTopRight: return h ? diLeft : diDown;
    default: return diNone;
  }
}

// Gives the direction perpendicular to SAttribAdvance for the same corner. For example
// foBottomRight with foHorizontal advances left and then moves up, while a vertical fill from that
// corner advances up and then moves left.
tFillingDirection SAttribNextLine(tFillingOrigin aOrigin, tFillingOrient aOrient) {
  const bool h = aOrient == foHorizontal;
  switch (aOrigin) {
    case foBottomLeft: return h ? diUp : diRight;
    case foBottomRight: return h ? diUp : diLeft;
    case foTopLeft: return h ? diDown : diRight;
    case foTopRight: return h ? diDown : diLeft;
    default: return diNone;
  }
}

// A circuit of orientation aNoOrient: its own, or the next one for a mixed sub-array's circuit.
bool SAttribCircInOrient(const TInvCircuit& c, int32_t aNoOrient) {
  // A mixed circuit with NoOrientChPar = 2 answers true for orientations 2 and 3, so FillInverters
  // meets it in both rounds.
  return c.NoOrientChPar == aNoOrient || (c.IsSubArrayMixed && c.NoOrientChPar + 1 == aNoOrient);
}

}  // namespace

// The preferences are optional; without them the eight settings keep their initial values. The
// pointer is kept and used again by the destructor, so the object behind it must outlive this one.
TStringsAttrib::TStringsAttrib(TModuleLayout& aModuleLayout, TInitVar* aPrefs) : ModuleLayout(aModuleLayout), fPrefs(aPrefs) {
  if (fPrefs != nullptr) {
    ModuleRows = StrToFillingRows(fPrefs->LastModuleRows);
    ModulesOrient = StrToFillingOrient(fPrefs->LastModulesOrient);
    ModulesOrigin = StrToFillingOrigin(fPrefs->LastModulesOrigin);
    ModulesMode = StrToFillingMode(fPrefs->LastModulesMode);
    TablesRows = StrToFillingRows(fPrefs->LastTablesRows);
    TablesOrient = StrToFillingOrient(fPrefs->LastTablesOrient);
    TablesOrigin = StrToFillingOrigin(fPrefs->LastTablesOrigin);
    TablesMode = StrToFillingMode(fPrefs->LastTablesMode);
  }
  InitAttributions();
}

// Writes the eight settings back as text, so that the next object built on the same preferences
// starts from them. A setting added to the constructor has to be added here too, or it will not be
// remembered.
TStringsAttrib::~TStringsAttrib() {
  if (fPrefs == nullptr) return;
  fPrefs->LastModuleRows = FillingRowsStr(ModuleRows);
  fPrefs->LastModulesOrient = FillingOrientStr(ModulesOrient);
  fPrefs->LastModulesOrigin = FillingOriginStr(ModulesOrigin);
  fPrefs->LastModulesMode = FillingModeStr(ModulesMode);
  fPrefs->LastTablesRows = FillingRowsStr(TablesRows);
  fPrefs->LastTablesOrient = FillingOrientStr(TablesOrient);
  fPrefs->LastTablesOrigin = FillingOriginStr(TablesOrigin);
  fPrefs->LastTablesMode = FillingModeStr(TablesMode);
}

// Forgets the position of the table walk but not the settings. A zero in NoLigTables or
// NoColTables is what makes GetNextTable start again from the origin corner.
void TStringsAttrib::InitAttributions() {
  NoLigTables = NoColTables = DirHorizTables = DirVertTables = NoTableInGroup = 0;
  LastAvailTable = false;
  ActualTable = nullptr;
  TablesGroup.clear();
}

// The numeric value of the enumerator is used as the row count, so the values from frOneRow to
// frFiveRow must stay consecutive and equal to the counts they stand for. Other settings fall back
// to 1.
int32_t TStringsAttrib::RowsPerString() const {
  return ModuleRows >= frOneRow && ModuleRows <= frFiveRow ? static_cast<int32_t>(ModuleRows) : 1;
}

// ---- Entry ----

tErrorRec TStringsAttrib::FillInverters(tSelectMode aSelectMode) {
  tErrorRec rec;
  TModuleLayout& l = ModuleLayout;
  // Kept so that the chosen orientation can be put back on exit, whatever the calls below do to
  // it.
  const int32_t orientSel = l.NoOrientSel;
  InitAttributions();
  tSelectMode mode = aSelectMode;
  // A selection of inputs needs at least one chosen input in the chosen orientation; without one
  // the request becomes a selection of tables. FillAllRemaining treats both modes alike, so the
  // change costs nothing there.
  if (mode == smInverterSel && (l.NInvSelected(orientSel) == 0 || ModuleRows == frRemaining)) mode = smTablesSel;
  // The later tests look at IsSelected alone, so the current table must carry the flag or it would
  // be passed over. The flag stays set after the fill.
  if (mode == smTablesSel && l.MLTableSel() != nullptr) l.MLTableSel()->IsSelected = true;
  WriteLogMsg("*** Begin filling, aSelectMode = " + EnumCodeStr(mode) + ", NInvCircuits = " +
                  std::to_string(l.InvCircuits.size()) + ", NOrientations = " + std::to_string(l.NOrientations) +
                  "\r\n" + DisplayStr(*this, 1 | 2),
              "TStringsAttrib", "FillInverters IN", ltDev);
  // Only FillAllRemaining feeds the returned record. In the other two branches the results of the
  // fills are dropped and rec is returned as it was built.
  if (ModuleRows == frRemaining) {
    rec = FillAllRemaining(mode);
  } else if (TablesRows == frRowPerMPPT) {
    (void)FillOneRowPerMPPT(mode);
  } else {
    std::vector<int32_t> orients;
    // With tracking there is a single round, with orientation number 0; otherwise the orientations
    // are numbered from 1.
    if (l.isTracking()) orients.push_back(0);
    else
      for (int32_t o = 1; o <= l.NOrientations; ++o) orients.push_back(o);
    for (const int32_t o : orients) {
      // Makes the table walk start again at the origin corner for this orientation, since the last
      // position belongs to another grid.
      NoLigTables = NoColTables = 0;
      for (size_t ci = 0; ci < l.InvCircuits.size(); ++ci) {
        TInvCircuit& c = *l.InvCircuits[ci];
        if (!SAttribCircInOrient(c, o)) continue;
        const bool inSel = SAttribCircInOrient(c, orientSel);
        bool fill = false;
        switch (mode) {
          case smAll:
          case smUndef: fill = true; break;
          case smOrientSel: fill = inSel; break;
          case smInverterSel:
            // The chosen inputs only: filling every input of the orientation would not be a selection.
            fill = inSel && c.InvCSelected;
            if (!c.InvCSelected && l.NInvSelected(orientSel) == 0) mode = smTablesSel;
            break;
          // Evaluated again for each circuit, so the remaining circuits are skipped as soon as the
          // earlier ones have used up the free modules of the selected tables.
          case smTablesSel: fill = inSel && l.NModNotAttributedInTables(o, true) > 0; break;
        }
        if (!fill) continue;
        WriteLogMsg("Begin Filling, lNoInvCircuit = " + std::to_string(ci + 1) + " / " +
                        std::to_string(l.InvCircuits.size()),
                    "TStringsAttrib", "FillInverters A", ltDev);
        for (int32_t s = 1; s <= c.NStringsInv; ++s) {
          const int32_t so = c.NoOrientEff(s);
          // The strings of a mixed circuit can belong to two orientations, so each string is
          // checked, not just its circuit. With smOrientSel the strings of the chosen orientation
          // may be filled in either round; a string met a second time when already complete
          // returns at once from FillOneString.
          if (mode == smOrientSel ? so == orientSel : so == o) (void)FillOneString(mode, c, s);
        }
        WriteLogMsg("End   Filling, lNoInvCircuit = " + std::to_string(ci + 1) + " / " +
                        std::to_string(l.InvCircuits.size()),
                    "TStringsAttrib", "FillInverters B", ltDev);
      }
    }
  }
  l.NoOrientSel = orientSel;
  WriteLogMsg("*** End of filling, free modules: " + std::to_string(l.NModNotAttributedInTables(0, true)) +
                  " selected, " + std::to_string(l.NModNotAttributedInTables(orientSel, false)) + " in orientation\r\n" +
                  DisplayStr(TMLTables{l}, 1 << 18, 0),
              "TStringsAttrib", "FillInverters OUT", ltDev);
  // The detailed traces asked for while looking into one filling stop with it.
  SetDebugTraceOn(false);
  SetDebugTraceValueOn(false);
  DetailTrace = false;
  return rec;
}

// Fills one string across as many tables as it takes and returns the number of modules still
// missing. LastModInTable steers the change of table: 1, 3 and 5 drop the current table, 4 asks
// for the next one at the end of a row, and 0 keeps it. ActualTable survives the call, so the next
// string can go on in the same table.
int32_t TStringsAttrib::FillOneString(tSelectMode aSelectMode, TInvCircuit& bInvCircuit, int32_t aNoStrInInvC) {
  TInvCircuit& c = bInvCircuit;
  // Turns the rank inside the circuit into the global string number: string 2 of a circuit whose
  // NoStringBeg is 7 gives 2 + 7 - 1 = 8.
  const int32_t g = aNoStrInInvC + c.NoStringBeg - 1;
  const int32_t orient = c.NoOrientEff(aNoStrInInvC);
  int32_t r = c.NModNotAttributed(aNoStrInInvC);
  // Read later by SetLiColBegString to work out how many columns a string needs, so it must be set
  // before the modules are walked.
  NModInString = c.NModInString;
  if (r <= 0) return r;
  LastModInTable = 0;
  const bool select = aSelectMode == smTablesSel;
  // In these two settings the tables come one at a time from GetNextTable; otherwise the string
  // moves around a group of tables.
  const bool single = TablesRows == frOneRow || TablesRows == frRowPerMPPT;
  int32_t pass = 0;
  for (; pass < kSAttribMaxPasses; ++pass) {
    // A table is fetched only when none is in hand or when a row has just ended on the current
    // one. FillOneRowPerMPPT relies on this: it sets ActualTable beforehand and the first pass
    // uses it as it is.
    if (ActualTable == nullptr || LastModInTable == 4)
      ActualTable = single ? GetNextTable(orient, select) : GetNextTableInGroup(orient, c.NModTotal(), select);
    if (ActualTable != nullptr && ActualTable->NModNotAttributed() > 0) {
      bool ok = false;
      switch (aSelectMode) {
        case smAll:
        case smUndef: ok = true; break;
        // The chosen inputs take the tables of the chosen orientation; refusing every table would leave the
        // chosen inputs empty.
        case smOrientSel:
        case smInverterSel: ok = ActualTable->NoOrient3D == ModuleLayout.NoOrientSel; break;
        case smTablesSel: ok = ActualTable->IsSelected; break;
      }
      if (!ok) {
        // Refusing the table also ends the string, because the end test below sees a null
        // ActualTable.
        ActualTable = nullptr;
      } else {
        r = FillActualTable(c, aNoStrInInvC);
        // With one row per input, reaching the last column in the advance direction finishes the
        // table for this string. With 10 columns and an advance to the right, a cursor on column
        // 10 sets 5, and any modules still missing are sought in another table.
        if (TablesRows == frRowPerMPPT && ActualTable != nullptr) {
          const tFillingDirection d = GetDirModules();
          if ((d == diRight && ActualTable->NoColModAttr == ActualTable->NColMod) ||
              (d == diLeft && ActualTable->NoColModAttr == 1))
            LastModInTable = 5;
        }
        // The string needs at least all that is left here, so it takes the whole rest without
        // following the walk. With 6 modules missing and 4 free, r becomes 2 if all are accepted,
        // and the string continues in the next table.
        if (TablesRows == frOneRow && ActualTable != nullptr && r >= ActualTable->NModNotAttributed()) {
          r = FillRemainInTable(c, aNoStrInInvC);
          LastModInTable = 5;
        }
      }
    } else if (ActualTable != nullptr) {
      // A table left without free modules has nothing more for this string: the next pass takes another.
      ActualTable = nullptr;
      continue;
    }
    const bool stop = single ? LastAvailTable : (TablesRows >= frTwoRow && TablesRows <= frFiveRow) && ActualTable == nullptr;
    // Must be worked out before the next line clears ActualTable. In the other order, each
    // finished table would end the string instead of letting it go on in a further one.
    const bool end = r == 0 || ActualTable == nullptr || stop;
    if (LastModInTable == 1 || LastModInTable == 3 || LastModInTable == 5) ActualTable = nullptr;
    if (end) break;
  }
  // After an end of row the next string has to start on another table, so the table is dropped
  // here too; in a group this makes GetNextTableInGroup move on to the following member.
  if (LastModInTable == 1 || LastModInTable == 4) ActualTable = nullptr;
  if (pass >= kSAttribMaxPasses - 1)
    (void)ShowWarning("FillOneString: NoStringGlob #" + std::to_string(g) +
                          ":  Infinite loop\r\nDebug, not significant (may not complete the filling)",
                      "TStringsAttrib.FillOneString");
  return r;
}

// Walks ActualTable module by module for one string, until the attribution record reports nothing
// more to place, a fatal error occurs, or LastModInThisTable gives a signal. Returns the number of
// modules the string still lacks.
int32_t TStringsAttrib::FillActualTable(TInvCircuit& bInvCircuit, int32_t aNoStrInInvC) {
  TInvCircuit& c = bInvCircuit;
  const int32_t g = aNoStrInInvC + c.NoStringBeg - 1;
  if (ActualTable == nullptr || c.NModNotAttributed(aNoStrInInvC) <= 0) return c.NModNotAttributed(aNoStrInInvC);
  // Declared outside the loop because the walk may land on a place that is not free: the end test
  // then uses the record of the previous attribution and the walk goes on.
  tErrorRec last;
  int32_t pass = 0;
  for (; pass < kSAttribMaxPasses; ++pass) {
    // The first pass is announced as a new string, which lets the left-to-right modes choose a
    // starting place. This also happens when a string already begun elsewhere enters this table.
    TModule* m = GetNextModule(*ActualTable, pass == 0);
    if (m == nullptr) WriteLogMsg("Out GetNextModule: lModule = nil", "TStringsAttrib", "FillActualTable", ltDev);
    if (SAttribIsFree(m)) last = m->SetStringAttrib(3, g);
    // Has to come after both calls above: it reads the cursor moved by GetNextModule and counts
    // the free modules after the attribution.
    LastModInTable = LastModInThisTable(*ActualTable);
    if (last.HasFatalError() || last.IValue <= 0 || LastModInTable >= 1) break;
  }
  if (pass >= kSAttribMaxPasses - 1)
    (void)ShowWarning("FillActualTable: Infinite loop:\r\nDebug only, not fatal: indicates that an improvement may be "
                      "done for this configuration !",
                      "TStringsAttrib.FillActualTable");
  return c.NModNotAttributed(aNoStrInInvC);
}

// Goes through the tables by number, not by the grid walk, so the tables' origin and orientation
// have no effect here. In both selection modes a table must be selected and also lie in the chosen
// orientation.
tErrorRec TStringsAttrib::FillAllRemaining(tSelectMode aSelectMode) {
  tErrorRec rec;
  TModuleLayout& l = ModuleLayout;
  for (int32_t i = 1; i <= l.NMLTables(); ++i) {
    TMLTable& t = *l.MLTable(i);
    bool take = false;
    switch (aSelectMode) {
      case smAll:
      case smUndef: take = true; break;
      case smOrientSel: take = t.NoOrient3D == l.NoOrientSel; break;
      case smInverterSel:
      case smTablesSel: take = t.NoOrient3D == l.NoOrientSel && t.IsSelected; break;
    }
    if (take && t.NModNotAttributed() > 0) rec.KeepFirstError(FillRemainInTable2(t));
  }
  return rec;
}

// Passes 0 as the string number: no string is named here, and the choice is left to
// SetStringAttrib.
tErrorRec TStringsAttrib::FillRemainInTable2(TMLTable& bTable) {
  tErrorRec rec;
  for (const auto& m : bTable.Modules) {
    if (!SAttribIsFree(m.get())) continue;
    rec.KeepFirstError(m->SetStringAttrib(39, 0));
    if (rec.HasErrorOrWarning())
      (void)ShowWarning("NoTable = " + std::to_string(bTable.NoMLTable) + ", NoModule = " +
                            std::to_string(m->NoModule) + "\r\nError = " + rec.EMessage,
                        "TStringsAttrib.FillRemainInTable2");
  }
  return rec;
}

// Takes the free modules in the order they are stored, without moving the table's cursor, so the
// caller drops the table afterwards. The count goes down only for accepted modules; a fatal error
// leaves r unchanged and the next module is tried.
int32_t TStringsAttrib::FillRemainInTable(TInvCircuit& bInvCircuit, int32_t aNoStrInInvC) {
  const int32_t g = aNoStrInInvC + bInvCircuit.NoStringBeg - 1;
  int32_t r = bInvCircuit.NModNotAttributed(aNoStrInInvC);
  if (ActualTable == nullptr) return r;
  for (const auto& m : ActualTable->Modules) {
    if (r <= 0) break;
    if (!SAttribIsFree(m.get())) continue;
    if (m->SetStringAttrib(3, g).HasNoFatalError()) --r;
  }
  return r;
}

// Searches from the first circuit at each call and keeps no position; it moves on because filled
// circuits no longer pass the test on missing modules. The mode is passed by reference and may
// come back as smTablesSel.
TInvCircuit* TStringsAttrib::GetNextInverter(tSelectMode& bSelectMode) {
  TModuleLayout& l = ModuleLayout;
  for (const auto& c : l.InvCircuits) {
    bool ok = true;
    if (bSelectMode == smOrientSel || bSelectMode == smInverterSel || bSelectMode == smTablesSel) {
      ok = c->NoOrientChPar == l.NoOrientSel;
      if (ok && bSelectMode == smInverterSel && !c->InvCSelected && l.NInvSelected(l.NoOrientSel) == 0)
        bSelectMode = smTablesSel;
    }
    // A circuit lacking 9 modules or fewer is treated as done, so small remainders do not hold up
    // the row-by-row fill.
    if (ok && c->NModNotAttributed(0) >= 10) return c.get();
  }
  return nullptr;
}

// Gives one module row to each circuit in turn. With tables of 2 rows, the first two circuits take
// rows 1 and 2 of the first table and the third circuit starts on row 1 of the next.
tErrorRec TStringsAttrib::FillOneRowPerMPPT(tSelectMode aSelectMode) {
  if (TablesRows != frRowPerMPPT) return {};
  tSelectMode mode = aSelectMode;
  const bool select = mode == smTablesSel;
  TMLTable* t = GetNextTable(ModuleLayout.NoOrientSel, select);
  int32_t row = 0;
  for (int32_t guard = 0; guard < kSAttribMaxPasses; ++guard) {
    TInvCircuit* c = GetNextInverter(mode);
    if (c == nullptr || t == nullptr) break;
    if (row < t->NLigMod) {
      ++row;
    } else {
      if (t->NModNotAttributed() > 0) t->ClearLiColAttrib();
      t = GetNextTable(ModuleLayout.NoOrientSel, select);
      row = 1;
    }
    if (t == nullptr) break;
    ActualTable = t;
    // FillOneString may have moved the table walk on while finishing the previous circuit. Putting
    // the position back on t makes the next GetNextTable continue from this table.
    NoLigTables = t->NoLigTable;
    NoColTables = t->NoColTable;
    t->NoLigModAttr = row;
    // The cursor is put one step before the row, because GetNextModule moves before it reads. With
    // 10 columns going left it starts at 11 and the first module is column 10; going right it
    // starts at 0 and the first is column 1.
    if (GetDirModules() == diLeft) {
      t->NoColModAttr = t->NColMod + 1;
      t->DirHorizModules = -1;
    } else {
      t->NoColModAttr = 0;
      t->DirHorizModules = 1;
    }
    // A width of 1 keeps the horizontal walk on this row: r % 1 is 0 for any row, so each step
    // changes the column.
    t->WidthGroupEff = 1;
    int32_t left = 0;
    for (int32_t s = 1; s <= c->NStringsInv; ++s) left += FillOneString(mode, *c, s);
    // Going on would be of no use: GetNextInverter would return the same circuit for as long as it
    // lacks 10 modules or more.
    if (left > 0) break;
  }
  return {};
}

// Returns false when nothing was cleared: no chosen input, or a mode without a case here. Unlike
// in the fills, smUndef does not mean everything.
bool TStringsAttrib::ClearAttributions(tSelectMode aSelectMode) {
  TModuleLayout& l = ModuleLayout;
  switch (aSelectMode) {
    case smAll:
      for (int32_t i = 1; i <= l.NMLTables(); ++i) l.MLTable(i)->ClearModulesAttrib();
      return true;
    case smOrientSel:
      for (int32_t i = 1; i <= l.NMLTables(); ++i)
        if (l.MLTable(i)->NoOrient3D == l.NoOrientSel) l.MLTable(i)->ClearModulesAttrib();
      return true;
    case smInverterSel:
      // Asks with 0, not with the chosen orientation, because the loop below clears chosen
      // circuits without looking at their orientation.
      if (l.NInvSelected(0) == 0) {
        WriteLogMsg("SelectInvToBeCleared", "TStringsAttrib", "ClearAttributions", ltNorm);
        return false;
      }
      for (const auto& c : l.InvCircuits)
        if (c->InvCSelected) l.ClearInvCircuitAttrib(c->NoInvCircuit);
      return true;
    // The current table is cleared even if its IsSelected flag is not set.
    case smTablesSel:
      for (int32_t i = 1; i <= l.NMLTables(); ++i)
        if (l.MLTable(i)->IsSelected || i == l.NoMLTableSel) l.MLTable(i)->ClearModulesAttrib();
      return true;
    default: return false;
  }
}

// ---- Table walk ----

TMLTable* TStringsAttrib::GetNextTable(int32_t aNoOrient, bool aSelect) {
  // The position lives in NoLigTables and NoColTables, so each call resumes after the table given
  // last. Full tables and, when asked, unselected ones are stepped over.
  TModuleLayout& l = ModuleLayout;
  const int32_t nl = l.NoLigMax(aNoOrient, false);
  const int32_t nct = l.NoColMax(aNoOrient, 0, false);
  // Every place of the grid and its edges once, and a few more: the walk leaves the grid within them.
  const int32_t bound = 4 * (nl + 2) * (nct + 2) + 16;
  for (int32_t k = 0; k < bound; ++k) {
    int32_t ncRange = nct;
    if (NoLigTables == 0 || NoColTables == 0) {
      // Rows are numbered from the bottom, so a start at the top steps by -1. With foTopRight, 3
      // rows and 5 tables in the top row, the walk begins at row 3, column 5, with both steps
      // negative.
      switch (TablesOrigin) {
        case foBottomRight:
          NoLigTables = 1;
          NoColTables = l.NoColMax(aNoOrient, 1, false);
          DirHorizTables = -1, DirVertTables = 1;
          ncRange = NoColTables;
          break;
        case foTopLeft:
          NoLigTables = nl, NoColTables = 1;
          DirHorizTables = 1, DirVertTables = -1;
          break;
        case foTopRight:
          NoLigTables = nl;
          NoColTables = l.NoColMax(aNoOrient, nl, false);
          DirHorizTables = -1, DirVertTables = -1;
          ncRange = NoColTables;
          break;
        default:
          NoLigTables = 1, NoColTables = 1;
          DirHorizTables = 1, DirVertTables = 1;
          break;
      }
    } else if (TablesOrient == foHorizontal) {
      const int32_t prev = NoColTables;
      NoColTables += DirHorizTables;
      // The end of a row of tables. With 4 columns, leaving (1, 4) to the right gives (2, 1) in
      // fmLefToRightCont, and (2, 4) with the step reversed in fmBackAndForth.
      if (NoColTables < 1 || NoColTables > nct) {
        if (TablesMode == fmLefToRightCont) {
          NoLigTables += GetDirTabLines() == diDown ? -1 : 1;
          NoColTables = GetDirTables() == diLeft ? nct : 1;
        } else if (TablesMode == fmBackAndForth) {
          NoColTables = prev;
          NoLigTables += DirVertTables;
          DirHorizTables = -DirHorizTables;
        }
      }
    } else {
      const int32_t prev = NoLigTables;
      NoLigTables += DirVertTables;
      // The same turn for a vertical walk. With 3 rows, going up from (3, 1) leads to (1, 2) in
      // fmLefToRightCont and to (3, 2), now going down, in fmBackAndForth.
      if (NoLigTables < 1 || NoLigTables > nl) {
        if (TablesMode == fmLefToRightCont) {
          NoColTables += GetDirTabLines() == diLeft ? -1 : 1;
          NoLigTables = GetDirTables() == diDown ? nl : 1;
        } else if (TablesMode == fmBackAndForth) {
          NoColTables += DirHorizTables;
          NoLigTables = prev;
          DirVertTables = -DirVertTables;
        }
      }
    }
    TMLTable* t = l.MLTableByLigCol(aNoOrient, NoLigTables, NoColTables);
    if (t != nullptr && t->NModNotAttributed() > 0 && (!aSelect || t->IsSelected)) return t;
    if (t != nullptr) {
      WriteLogMsg("OUT with Result.Modules.NModNotAttributed=0 => ReCall  GetNextTable, NoLigTables = " +
                      std::to_string(NoLigTables) + ", NoColTables = " + std::to_string(NoColTables),
                  "TStringsAttrib", "GetNextTable RE", ltDev);
      continue;
    }
    // A place without a table, such as the end of a short row, does not end the walk; leaving the
    // grid does.
    if (NoLigTables >= 1 && NoLigTables <= nl && NoColTables >= 1 && NoColTables <= ncRange) continue;
    break;
  }
  // FillOneString reads this flag to end a string when tables are taken one at a time.
  LastAvailTable = true;
  WriteLogMsg("No more table: OUT with LastAvailTable = True, NoLigTables = " + std::to_string(NoLigTables) +
                  ", NoColTables = " + std::to_string(NoColTables),
              "TStringsAttrib", "GetNextTable END", ltDev);
  return nullptr;
}

// Lists the tables in the order the walk gives them, without attributing anything. It resets the
// walk before and after, so calling it during a fill would lose the current table, group and
// position.
std::vector<TMLTable*> TStringsAttrib::TestGetNextTable(int32_t aNoOrient) {
  InitAttributions();
  WriteLogMsg("Test of GetNextTable  with: NoOrient = " + std::to_string(aNoOrient) + "\r\n" + DisplayStr(*this, 1),
              "TStringsAttrib", "TestGetNextTable", ltDev);
  std::vector<TMLTable*> out;
  // A table is given once a walk: more calls than tables mean the walk does not end.
  for (int32_t k = 0; k <= ModuleLayout.NMLTables(); ++k) {
    TMLTable* t = GetNextTable(aNoOrient, false);
    if (t == nullptr) break;
    out.push_back(t);
    WriteLogMsg("NoTable = " + std::to_string(t->NoMLTable) + ", NoLigTables = " + std::to_string(NoLigTables) +
                    ", NoColTables = " + std::to_string(NoColTables) + ", " + t->Comment,
                "TStringsAttrib", "TestGetNextTable", ltDev);
  }
  InitAttributions();
  return out;
}

// Gives the tables of a group in turn, so that a string can run along one row over several tables
// and then come back to the first. A new group is built only when no table of the current one has
// a free module.
TMLTable* TStringsAttrib::GetNextTableInGroup(int32_t aNoOrient, int32_t aNModLigMax, bool aSelect) {
  if (!TablesGroup.empty()) {
    const auto n = static_cast<int32_t>(TablesGroup.size());
    for (int32_t k = 1; k <= n; ++k) {
      // Starts with the table after the current one and tries the current one last. In a group of
      // 3 with NoTableInGroup = 3 the order is 1, 2, 3; the numbers count from 1, hence the - 1 at
      // the access.
      const int32_t i = (NoTableInGroup + k - 1) % n + 1;
      if (TablesGroup[static_cast<size_t>(i - 1)]->NModNotAttributed() > 0) {
        NoTableInGroup = i;
        WriteLogMsg("Table used: " + DisplayStr(*TablesGroup[static_cast<size_t>(i - 1)], 1, 0), "TStringsAttrib",
                    "NextTbleInGroup OUT", ltDev);
        return TablesGroup[static_cast<size_t>(i - 1)];
      }
    }
    TablesGroup.clear();
  }
  const int32_t maxTables = TablesRows >= frTwoRow && TablesRows <= frFiveRow ? static_cast<int32_t>(TablesRows)
                            : TablesRows == frRowPerMPPT                        ? 100
                                                                                : 1;
  int32_t sum = 0;
  // The group closes at the table limit or once its columns add up to aNModLigMax. With a limit of
  // 3, tables of 10 columns and aNModLigMax = 20, two tables are enough. If the walk runs out
  // first, the smaller group is used.
  while (static_cast<int32_t>(TablesGroup.size()) < maxTables && sum < aNModLigMax) {
    TMLTable* t = GetNextTable(aNoOrient, aSelect);
    if (t == nullptr) break;
    TablesGroup.push_back(t);
    sum += t->NColMod;
  }
  std::string group = "Creates TablesGroup of " + std::to_string(TablesGroup.size()) + " tables";
  for (const TMLTable* t : TablesGroup) group += "\r\n" + DisplayStr(*t, 1, 0);
  WriteLogMsg(group, "TStringsAttrib", "NextTbleInGroup B", ltDev);
  NoTableInGroup = TablesGroup.empty() ? 0 : 1;
  TMLTable* used = TablesGroup.empty() ? nullptr : TablesGroup.front();
  WriteLogMsg("Table used: " + (used != nullptr ? DisplayStr(*used, 1, 0) : std::string("none")), "TStringsAttrib",
              "NextTbleInGroup OUT", ltDev);
  return used;
}

// ---- Module walk ----

tFillingDirection TStringsAttrib::GetDirModules() const { return SAttribAdvance(ModulesOrigin, ModulesOrient); }
tFillingDirection TStringsAttrib::GetDirModLines() const { return SAttribNextLine(ModulesOrigin, ModulesOrient); }
tFillingDirection TStringsAttrib::GetDirTables() const { return SAttribAdvance(TablesOrigin, TablesOrient); }
tFillingDirection TStringsAttrib::GetDirTabLines() const { return SAttribNextLine(TablesOrigin, TablesOrient); }

// Moves the cursor kept in the table by one step and returns the module found there. That module
// may already have a string, or be null, so the caller must test it. As the cursor belongs to the
// table, it survives from one string to the next.
TModule* TStringsAttrib::GetNextModule(TMLTable& bTable, bool aNewString) {
  TMLTable& t = bTable;
  if (ModuleRows < frOneRow || ModuleRows > frFiveRow)
    (void)ShowWarning("ModuleRows = " + FillingRowsStr(ModuleRows) + " not yet implemented",
                      "TStringsAttrib.GetNextModule");
  const int32_t c = RowsPerString();
  if (t.NModNotAttributed() == 0) return nullptr;
  const int32_t nr = t.ModNoLigMax(), nc = t.ModNoColMax(0);
  // Both coordinates at zero mean that the walk of this table has not begun, so the cursor is set
  // on the corner itself without a step.
  if (t.NoLigModAttr == 0 && t.NoColModAttr == 0) {
    int32_t startRowCols = nc;
    switch (ModulesOrigin) {
      case foBottomLeft: t.NoLigModAttr = 1, t.NoColModAttr = 1, t.DirHorizModules = 1, t.DirVertModules = 1; break;
      case foBottomRight:
        t.NoLigModAttr = 1, t.NoColModAttr = t.ModNoColMax(1), t.DirHorizModules = -1, t.DirVertModules = 1;
        startRowCols = t.NoColModAttr;
        break;
      case foTopLeft: t.NoLigModAttr = nr, t.NoColModAttr = 1, t.DirHorizModules = 1, t.DirVertModules = -1; break;
      case foTopRight:
        t.NoLigModAttr = nr, t.NoColModAttr = t.ModNoColMax(nr), t.DirHorizModules = -1, t.DirVertModules = -1;
        startRowCols = t.NoColModAttr;
        break;
      default: break;
    }
    t.NoLigBegStr = t.NoLigModAttr;
    t.NoColBegStr = t.NoColModAttr;
    const tFillingDirection d = GetDirModules();
    // The band of rows cannot be wider than the table: 3 rows per string on a table of 2 rows
    // gives a width of 2.
    t.WidthGroupEff = d == diRight || d == diLeft ? std::min(c, nr) : std::min(c, startRowCols);
    StringState = ssNormal;
  } else if ((ModulesMode == fmLefToRightAlign || ModulesMode == fmLefToRightCont) && aNewString &&
             TablesRows != frRowPerMPPT) {
    StringState = SetLiColBegString(t);
    WriteLogMsg("After SetLiColBegString,  StringState = " + std::string(EnumName(StringState)) +
                    ", NoLigModAttr = " + std::to_string(t.NoLigModAttr) + ", NoColModAttr = " +
                    std::to_string(t.NoColModAttr),
                "TStringsAttrib", "GetNextModule", ltNorm);
  } else if (StringState == ssNormal) {
    const int32_t r = t.NoLigModAttr, k = t.NoColModAttr;
    const int32_t dh = t.DirHorizModules, dv = t.DirVertModules, w = std::max(t.WidthGroupEff, 1);
    if (ModulesOrient == foHorizontal) {
      int32_t nr2 = r, nk = k;
      // When the string began past the first column and the place just behind its start is still
      // free, that place is taken first, so no hole is left behind.
      if (t.NoColBegStr > 1 && k == t.NoColBegStr && SAttribIsFree(t.ModuleInUseAt(r, t.NoColBegStr - dh))) {
        nk = t.NoColBegStr - dh;
      } else if (r % w != 0) {
        nr2 = r + dv;
      } else {
        nr2 = r - (w - 1) * dv;
        nk = k + dh;
      }
      // The band has reached the side of the table. With 10 columns, fmBackAndForth goes from (1,
      // 10) to (2, 10) and turns left. The other modes move w rows on, from (2, 10) to row 3 when
      // w = 2, and look for a free module there.
      if (nk < 1 || nk > nc) {
        if (ModulesMode == fmBackAndForth) {
          nr2 = r + dv;
          nk = k;
          t.DirHorizModules = -dh;
        } else {
          nr2 += GetDirModLines() == diDown ? -w : w;
          const TModule* f = GetNextFreeModule(t, nr2, t.NoColBegStr);
          if (f != nullptr) nk = f->NoModCol;
        }
      }
      t.NoLigModAttr = nr2;
      t.NoColModAttr = nk;
    } else {
      int32_t nr2 = r, nk = k;
      // The same band turned upright, c columns wide: with c = 2 from the bottom left the cursor
      // goes (1, 1), (1, 2), (2, 1), (2, 2).
      if (k % c != 0) nk = k + dh;
      else nr2 = r + dv, nk = k - (c - 1) * dh;
      if (nr2 < 1 || nr2 > nr) {
        nr2 = r;
        nk = k + c * dh;
        t.DirVertModules = -dv;
      }
      t.NoLigModAttr = nr2;
      t.NoColModAttr = nk;
    }
  } else {
    // With any state other than ssNormal the regular pattern no longer fits, so the free modules
    // are taken row by row from the bottom, each row from its right end. If none is found the
    // cursor stays where it is.
    const TModule* f = GetFirstFreeModule(t, foBottomRight);
    if (f != nullptr) {
      t.NoLigModAttr = f->NoModLig;
      t.NoColModAttr = f->NoModCol;
    }
  }
  return t.ModuleInUseAt(t.NoLigModAttr, t.NoColModAttr);
}

// Chooses where a new string starts in a table already begun, and moves the cursor and the
// NoLigBegStr and NoColBegStr marks there. Any result other than ssNormal sends the following
// steps of GetNextModule to its scan for free modules.
tStringState TStringsAttrib::SetLiColBegString(TMLTable& bTable) {
  TMLTable& t = bTable;
  const int32_t c = RowsPerString();
  // Columns needed by a string on c rows, rounded up: 20 modules on 3 rows give 19 / 3 + 1 = 7.
  const int32_t d = (NModInString - 1) / c + 1;
  const int32_t nr = t.ModNoLigMax(), nc = t.ModNoColMax(0);
  if (ModulesMode == fmBackAndForth) return ssUndef;
  if (GetDirModLines() != diUp) {
    (void)ShowWarning("Call SetLiColBegString with GetDirModLines = " + std::string(EnumName(GetDirModLines())) +
                          "\r\nDoesn't make sense, suppress this possibility !",
                      "TStringsAttrib.SetLiColBegString");
    return ssUndef;
  }
  if (ModulesMode == fmLefToRightAlign) {
    // Aligned strings start one band above the previous one, in the same column. With c = 2 and 4
    // rows, the start moves from row 1 to row 3; the next would be row 5, which does not fit, so
    // the first free module is sought instead.
    t.NoLigBegStr += c;
    if (nr >= t.NoLigBegStr + c - 1) {
      t.NoLigModAttr = t.NoLigBegStr;
      t.NoColModAttr = t.NoColBegStr;
      return ssNormal;
    }
    if (ModulesOrigin != foBottomLeft && ModulesOrigin != foBottomRight) return ssUndef;
    const TModule* m = GetFirstFreeModule(t, ModulesOrigin);
    if (m == nullptr) return ssFull;
    t.NoLigBegStr = t.NoLigModAttr = m->NoModLig;
    t.NoColBegStr = t.NoColModAttr = m->NoModCol;
    // Fewer than c rows remain above the free module: with 5 rows and c = 2, a module on row 5
    // gives ssTopRest.
    if (nr < m->NoModLig + c - 1) return ssTopRest;
    if (ModulesOrigin == foBottomLeft && nc < m->NoModCol + d) return ssRightRest;
    if (ModulesOrigin == foBottomRight && m->NoModCol - d < 1) return ssLeftRest;
    return ssNormal;
  }
  // Continued: the next string starts where the last one stopped, or at the next row's start.
  const tFillingDirection adv = GetDirModules();
  const TModule* start = nullptr;
  if (adv == diRight && t.NoColModAttr >= nc) start = t.ModuleInUseAt(t.NoLigModAttr + 1, 1);
  else if (adv == diLeft && t.NoColModAttr <= 1) start = t.ModuleInUseAt(t.NoLigModAttr + 1, nc);
  else {
    // The row where the last string began is tried before the row where it stopped, since a string
    // on several rows may have ended higher in its band.
    start = GetNextFreeModule(t, t.NoLigBegStr, t.NoColModAttr);
    if (start == nullptr) start = GetNextFreeModule(t, t.NoLigModAttr, t.NoColModAttr);
  }
  tStringState state = ssUndef;
  if (start != nullptr) {
    t.NoLigBegStr = t.NoLigModAttr = start->NoModLig;
    t.NoColBegStr = t.NoColModAttr = start->NoModCol;
    state = ssNormal;
  }
  // The band is cut to the rows that remain: starting on row 4 of 5 with c = 3, the width becomes
  // 2 and the state ssTopRest.
  if (nr < t.NoLigBegStr + c - 1) {
    t.WidthGroupEff = nr - t.NoLigBegStr + 1;
    state = t.WidthGroupEff > 0 ? ssTopRest : ssFull;
  }
  return state;
}

// Reads the cursor and gives the signal used by both fill loops: 0 to go on, 1 when the table has
// nothing more to give, 2 without a valid start, 3 on the far corner, 4 at the end of a band in a
// multi-table walk. A value of 1 or more ends FillActualTable.
int32_t TStringsAttrib::LastModInThisTable(const TMLTable& aTable) const {
  const TMLTable& t = aTable;
  const int32_t nr = t.ModNoLigMax(), nc = t.ModNoColMax(0);
  const int32_t r = t.NoLigModAttr, k = t.NoColModAttr;
  if (TablesRows == frOneRow) {
    if (t.NModNotAttributed() == 0) return 1;
    if (t.NoLigBegStr == -1 || t.NoColBegStr == -1) return 2;
    if (StringState == ssFull) return 1;
    // In these cases the walk need not finish in the corner opposite its origin, so the corner
    // test is skipped and the table ends only when no module is free.
    if (ModulesMode == fmBackAndForth || StringState == ssLeftRest || StringState == ssRightRest ||
        StringState == ssBottomRest || StringState == ssTopRest)
      return 0;
    switch (ModulesOrigin) {
      case foBottomLeft: return r >= nr && k >= nc ? 3 : 0;
      case foBottomRight: return r >= nr && k <= 1 ? 3 : 0;
      case foTopLeft: return r <= 1 && k >= nc ? 3 : 0;
      case foTopRight: return r <= 1 && k <= 1 ? 3 : 0;
      default: return 0;
    }
  }
  if (TablesRows >= frTwoRow && r > 0 && k > 0) {
    // Number of rows or columns that must be done before changing table. With 2 rows, 10 columns
    // and an advance to the right, the signal comes at (2, 10) and not at (1, 10). The value 1000
    // keeps it from coming in smaller tables.
    const int32_t b = ModuleRows == frOneRow || ModuleRows == frRowPerMPPT ? 1
                      : ModuleRows >= frTwoRow && ModuleRows <= frFiveRow ? static_cast<int32_t>(ModuleRows)
                                                                          : 1000;
    const bool flip = ModulesMode == fmBackAndForth && ModuleRows == frOneRow;
    int32_t signal = 0;
    tFillingDirection d = GetDirModules();
    if (ModulesOrient == foHorizontal) {
      // In back-and-forth filling the even rows run the other way, so with an advance to the right
      // row 2 ends at column 1.
      if (flip && r % 2 == 0) d = d == diRight ? diLeft : d == diLeft ? diRight : d;
      const int32_t endCol = d == diRight ? t.NColMod : 1;
      if (r % b == 0 && k == endCol) signal = 4;
    } else {
      if (flip && k % 2 == 0) d = d == diUp ? diDown : d == diDown ? diUp : d;
      const int32_t endRow = d == diUp ? t.NLigMod : 1;
      if (k % b == 0 && r == endRow) signal = 4;
    }
    // The end of a band takes precedence over a full table, so 4 is kept when both are true.
    if (signal == 0 && t.NModNotAttributed() == 0) signal = 1;
    return signal;
  }
  return 0;
}

// Scans the rows upward from row 1, each from the side of the given corner. Top corners are not
// handled and return null.
TModule* TStringsAttrib::GetFirstFreeModule(const TMLTable& aTable, tFillingOrigin aFillingOrigin) const {
  if (aFillingOrigin != foBottomLeft && aFillingOrigin != foBottomRight) return nullptr;
  for (int32_t r = 1; r <= aTable.NLigMod; ++r)
    for (int32_t i = 1; i <= aTable.NColMod; ++i) {
      const int32_t k = aFillingOrigin == foBottomLeft ? i : aTable.NColMod + 1 - i;
      TModule* m = aTable.ModuleInUseAt(r, k);
      if (SAttribIsFree(m)) return m;
    }
  return nullptr;
}

// Stays in the row or column of the advance direction. From a module without string it goes back
// to the start of that run; from one with a string it goes forward to the next without. Advancing
// right with columns 1 to 3 taken and 4 to 8 without string, both column 6 and column 2 lead to
// column 4.
TModule* TStringsAttrib::GetNextFreeModule(const TMLTable& aTable, int32_t aNoLig, int32_t aNoCol) const {
  TModule* m = aTable.ModuleInUseAt(aNoLig, aNoCol);
  if (m == nullptr) return nullptr;
  int32_t dr = 0, dk = 0;
  switch (GetDirModules()) {
    case diRight: dk = 1; break;
    case diLeft: dk = -1; break;
    case diUp: dr = 1; break;
    case diDown: dr = -1; break;
    default: return m->NoStringPar == 0 ? m : nullptr;
  }
  int32_t r = aNoLig, k = aNoCol;
  if (m->NoStringPar == 0) {
    // Back to the start of the run without string.
    for (;;) {
      TModule* p = aTable.ModuleInUseAt(r - dr, k - dk);
      if (p == nullptr || p->NoStringPar != 0) return m;
      m = p;
      r -= dr;
      k -= dk;
    }
  }
  for (;;) {
    r += dr;
    k += dk;
    TModule* n = aTable.ModuleInUseAt(r, k);
    if (n == nullptr) return nullptr;
    if (n->NoStringPar == 0) return n;
  }
}

// Returns the first free column met when going through the row in the given direction, so diLeft
// gives the highest one. The result is -1 when none is free or the direction is vertical, so it
// must be tested before use as a column number.
int32_t TStringsAttrib::NextModColFree(const TMLTable& aTable, int32_t aNoLig, tFillingDirection aDir) const {
  const int32_t nc = aTable.ModNoColMax(aNoLig);
  if (aDir == diRight) {
    for (int32_t k = 1; k <= nc; ++k)
      if (SAttribIsFree(aTable.ModuleInUseAt(aNoLig, k))) return k;
  } else if (aDir == diLeft) {
    for (int32_t k = nc; k >= 1; --k)
      if (SAttribIsFree(aTable.ModuleInUseAt(aNoLig, k))) return k;
  }
  return -1;
}

// The counterpart for one column: diUp gives the lowest free row and diDown the highest, with -1
// when there is none or the direction is horizontal.
int32_t TStringsAttrib::NextModLigFree(const TMLTable& aTable, int32_t aNoCol, tFillingDirection aDir) const {
  const int32_t nr = aTable.ModNoLigMax();
  if (aDir == diUp) {
    for (int32_t r = 1; r <= nr; ++r)
      if (SAttribIsFree(aTable.ModuleInUseAt(r, aNoCol))) return r;
  } else if (aDir == diDown) {
    for (int32_t r = nr; r >= 1; --r)
      if (SAttribIsFree(aTable.ModuleInUseAt(r, aNoCol))) return r;
  }
  return -1;
}

}  // namespace tarvik
