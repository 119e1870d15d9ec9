/*
 * Prepares and carries out the export of a table's values to a text file: the separator, the
 * proposed name, a valid date range and the write itself. The table's own copy routine does the
 * writing; the code here saves the settings around it, restores them on both ways out, and
 * repaints the table.
 */
#include "plot/tables/table_write.h"

#include <filesystem>

#include "base/environment/workspace.h"
#include "util/core/global_vars.h"
#include "util/files/file_errors.h"
#include "util/files/file_utils.h"
#include "util/tables/cell_table.h"
#include "util/text/dates.h"

namespace tarvik {

char TableWriteSeparator(int aTypeSepar) {
  switch (aTypeSepar) {
    case 1:
      return ';';
    case 2:
      return ',';
    case 3:
      return '\t';
    default:
      return '\0';
  }
}

std::string PrepareTableWrite(TTableau& aTable, bool aAutosetName, const std::string& aUserDataFolder,
                              const std::string& aFolder2) {
  if (aTable.CheminTab.empty()) aTable.CheminTab = aUserDataFolder;
  if (!aTable.CheminTab.empty()) ForceDossier(aTable.CheminTab);
  if (aAutosetName && !aTable.NomFTab.empty()) {
    // The character just before the extension steps to a free one; the name stays when none is free.
    const std::string next = GetNextFreeFileName(aTable.CheminTab, aTable.NomFTab, 4, 1, aFolder2);
    if (!next.empty()) aTable.NomFTab = next;
  }
  return AddChemin(aTable.CheminTab, aTable.NomFTab);
}

bool TableWriteRangeReversed(const TTableau& aTable) { return CompareTDate(aTable.DateFinW, aTable.DateDebW, 3) < 0; }

void MendTableWriteRange(TTableau& aTable) {
  TDateClamp(aTable.DateDebW, aTable.DateMinW, aTable.DateMaxW);
  // The end is counted from the beginning already clamped. With daily data up to 31 December and a
  // beginning on 15 December, 30 days lead to 14 January, which the last clamp cuts back to 31
  // December.
  TDate end = aTable.DateDebW;
  switch (aTable.VarStepTab) {
    case vaHour:
      TDateAddHours(end, 720);
      break;
    case vaDay:
      TDateAddDays(end, 30);
      break;
    case vaMonth:
      TDateAddMonths(end, 12);
      break;
    default:
      // Any other step keeps its end; if that lies before the beginning, the clamp lifts it to the
      // beginning.
      end = aTable.DateFinW;
      break;
  }
  TDateClamp(end, aTable.DateDebW, aTable.DateMaxW);
  aTable.DateFinW = end;
}

TTableWriteResult WriteTableFile(TTableau& aTable, const std::string& aFileName, char aSeparator) {
  const std::string savedSepar = aTable.Separateur;
  const uint8_t savedWriteOn = aTable.WriteON;
  TDOSStr* savedStream = aTable.FichierTab;
  TGlobalVars& gv = ThreadGlobalVars();
  const bool savedDecCarW = gv.DecCarW;
  // The separator is left out, because whether it goes back depends on the outcome.
  const auto restore = [&] {
    gv.DecCarW = savedDecCarW;
    aTable.WriteON = savedWriteOn;
    aTable.FichierTab = savedStream;
  };
  TTableWriteResult result;
  gv.DecCarW = true;
  try {
    // The separator asked for comes first, then the first character of the table's own, then a
    // semicolon.
    result.IOError = aTable.CopyToFile(aFileName, aSeparator != '\0' ? aSeparator : savedSepar.empty() ? ';' : savedSepar[0]);
  } catch (const std::exception& e) {
    restore();
    aTable.Separateur = savedSepar;
    // Marks an exception; the text comes from it and not from a file error code.
    result.IOError = -1;
    result.Why = e.what();
    aTable.Paint();
    return result;
  }
  restore();
  result.Ok = result.IOError == 0;
  // A written file leaves its separator with the table (every other export sets its own before it writes); a
  // failed one changes nothing.
  if (!result.Ok) aTable.Separateur = savedSepar;
  if (!result.Ok) result.Why = FileErrorText(result.IOError);
  aTable.Paint();
  return result;
}

}  // namespace tarvik
