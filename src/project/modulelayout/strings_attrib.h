#pragma once
// The automatic attribution of the layout's free modules to the strings of its inverter inputs. Eight settings
// say how a string runs inside a table (on how many module rows, along rows or columns, from which corner,
// aligned, continued or back and forth) and how strings go from table to table (one table per string, a group of
// 2 to 5 tables, or one module row per input, the tables walked along their lines or columns from a corner).
// The walk inside a table keeps its place in the table, so a second run goes on where the first one stopped.
#include <cstdint>
#include <string>
#include <vector>

#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TInitVar;
class TInvCircuit;
class TMLTable;
class TModule;
class TModuleLayout;

class TStringsAttrib {
 public:
  // The settings from the preferences' "Last used" keys when given (their defaults otherwise); the destructor
  // writes them back there.
  TStringsAttrib(TModuleLayout& aModuleLayout, TInitVar* aPrefs);
  ~TStringsAttrib();
  TStringsAttrib(const TStringsAttrib&) = delete;
  TStringsAttrib& operator=(const TStringsAttrib&) = delete;

  TModuleLayout& ModuleLayout;
  tFillingRows ModuleRows = frOneRow;
  tFillingOrient ModulesOrient = foHorizontal;
  tFillingOrigin ModulesOrigin = foBottomLeft;
  tFillingMode ModulesMode = fmLefToRightAlign;
  tFillingRows TablesRows = frOneRow;
  tFillingOrient TablesOrient = foVertical;
  tFillingOrigin TablesOrigin = foBottomLeft;
  tFillingMode TablesMode = fmLefToRightAlign;

  TMLTable* ActualTable = nullptr;
  int32_t NoLigTables = 0, NoColTables = 0, DirHorizTables = 0, DirVertTables = 0;
  int32_t NoTableInGroup = 0;
  std::vector<TMLTable*> TablesGroup;
  int32_t NModInString = 0;
  bool LastAvailTable = false;
  int32_t LastModInTable = 0;
  tStringState StringState = ssUndef;

  void InitAttributions();
  // The entry: the strings filled as the mode selects (all, the selected orientation, the selected inputs or the
  // selected tables). Only the remaining-modules fill reports an error: the first of its attributions.
  tErrorRec FillInverters(tSelectMode aSelectMode);
  // String aNoStrInInvC of the input laid over the walk's tables; its places still free.
  int32_t FillOneString(tSelectMode aSelectMode, TInvCircuit& bInvCircuit, int32_t aNoStrInInvC);
  int32_t FillActualTable(TInvCircuit& bInvCircuit, int32_t aNoStrInInvC);
  tErrorRec FillAllRemaining(tSelectMode aSelectMode);
  tErrorRec FillRemainInTable2(TMLTable& bTable);
  int32_t FillRemainInTable(TInvCircuit& bInvCircuit, int32_t aNoStrInInvC);
  tErrorRec FillOneRowPerMPPT(tSelectMode aSelectMode);
  // False (nothing cleared) for the selected inputs when none is selected.
  bool ClearAttributions(tSelectMode aSelectMode);
  TInvCircuit* GetNextInverter(tSelectMode& bSelectMode);
  TMLTable* GetNextTable(int32_t aNoOrient, bool aSelect);
  TMLTable* GetNextTableInGroup(int32_t aNoOrient, int32_t aNModLigMax, bool aSelect);
  // The developer's test of the table walk: the walk restarted, every table it gives for orientation aNoOrient
  // (no selection) in its order until it leaves the grid, each logged after the walk's settings.
  std::vector<TMLTable*> TestGetNextTable(int32_t aNoOrient);

  // ---- The walk inside a table ----
  tFillingDirection GetDirModules() const;
  tFillingDirection GetDirModLines() const;
  tFillingDirection GetDirTables() const;
  tFillingDirection GetDirTabLines() const;
  // The next module of the walk: none, or one that may already have a string (the caller then skips it).
  TModule* GetNextModule(TMLTable& bTable, bool aNewString);
  tStringState SetLiColBegString(TMLTable& bTable);
  // 0 go on; 1 no free module; 2 the string's begin place unset; 3 the walk in the table's last corner; 4 the
  // walk at the end of a band of rows (group modes).
  int32_t LastModInThisTable(const TMLTable& aTable) const;
  TModule* GetFirstFreeModule(const TMLTable& aTable, tFillingOrigin aFillingOrigin) const;
  TModule* GetNextFreeModule(const TMLTable& aTable, int32_t aNoLig, int32_t aNoCol) const;
  int32_t NextModColFree(const TMLTable& aTable, int32_t aNoLig, tFillingDirection aDir) const;
  int32_t NextModLigFree(const TMLTable& aTable, int32_t aNoCol, tFillingDirection aDir) const;

 private:
  // Rows of modules per string from ModuleRows: 1 to 5, else 1.
  int32_t RowsPerString() const;
  TInitVar* fPrefs;
};

}  // namespace tarvik
