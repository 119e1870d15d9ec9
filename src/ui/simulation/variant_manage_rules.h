#pragma once
// The rows of the variants' management before anything is written: the project's variant files in the order of
// their extensions, copies (named after the row added last, commented uniquely, their content from the loaded
// variant at the head of the chain), comments edited, rows moved and marked for deletion. The plan they give is
// applied by ApplyVariantManagement (project/project/variant_manage.h) as one transaction.
#include <functional>
#include <string>
#include <vector>

#include "project/project/variant_manage.h"

namespace tarvik::ui {

struct TManagedVariant {
  TVariantRow Row;
  int Index = -1;      // creation order: the loaded files first, then the copies
  bool New = false;    // a copy not written yet
};

class TVariantManageRows {
 public:
  // The variant files of aKinds (kVariantCalc or kVariantMeas) of the project aProjectFile in aFolder; the rows of
  // a folder inside aReadOnlyFolder are read-only. aProgress, before each file (its position from 1, the count,
  // its name), answers false to stop: Load then answers false, the rows read so far kept.
  bool Load(const std::string& aFolder, const std::string& aProjectFile, int aKinds, const std::string& aReadOnlyFolder,
            const std::function<bool(int, int, const std::string&)>& aProgress = {});
  const std::vector<TManagedVariant>& Rows() const { return fRows; }
  int Count() const { return static_cast<int>(fRows.size()); }
  int VisibleCount() const;
  bool Editable(int aRow) const { return aRow >= 0 && aRow < Count() && !fRows[static_cast<size_t>(aRow)].Row.ReadOnly; }

  // A copy of the row, appended; its position (-1 when the row may not be copied).
  int Copy(int aRow);
  // The comment of a row; true when it changed.
  bool SetComment(int aRow, const std::string& aComment);
  // The row moved to the place of aTo (the rows between shift); read-only rows never move.
  bool Move(int aFrom, int aTo);
  // The row one step up or down, over read-only rows; its new position (aRow when it could not move).
  int MoveUp(int aRow);
  int MoveDown(int aRow);
  // Marks the row deleted (a copy not written is removed); the row to select next (-1 for none). Refused for the
  // last visible row.
  bool CanDelete(int aRow) const;
  int Delete(int aRow);

  // The variants marked for deletion by their number in the project's list as it was loaded (from 1), as the
  // preferences remember the variant used last.
  std::vector<int> DeletedNumbers() const;

  TVariantManagement Plan(bool aRenumber) const;
  // Whether anything is to be written.
  bool Changed() const;

 private:
  std::vector<TManagedVariant> fRows;
  int fLastIndex = 0;
  bool fMoved = false;
};

}  // namespace tarvik::ui
