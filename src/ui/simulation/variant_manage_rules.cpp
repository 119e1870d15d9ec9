/*
 * Holds the edited state of the variant list in memory; the disk is only read, in Load. Rows
 * change places in fRows while the Index of each keeps its creation order, so a loaded variant can
 * still be told by its original number. Deleting marks a loaded row but drops an unwritten copy.
 * Changed tells whether there is anything to write, and Plan hands over the rows for it.
 */
#include "ui/simulation/variant_manage_rules.h"

#include <algorithm>
#include <filesystem>

#include "project/project/variant_files.h"
#include "util/text/text_tokens.h"

namespace tarvik::ui {

namespace fs = std::filesystem;

bool TVariantManageRows::Load(const std::string& aFolder, const std::string& aProjectFile, int aKinds,
                              const std::string& aReadOnlyFolder,
                              const std::function<bool(int, int, const std::string&)>& aProgress) {
  fRows.clear();
  fLastIndex = 0;
  fMoved = false;
  std::error_code ec;
  // Both folders are brought to canonical form before they are compared, so that links and
  // relative parts do not hide a match. An empty aReadOnlyFolder gives an empty path, and then no
  // row is read-only.
  const fs::path ro = aReadOnlyFolder.empty() ? fs::path() : fs::weakly_canonical(aReadOnlyFolder, ec);
  const std::vector<std::string> files = ListVariantFiles(aFolder, aProjectFile, aKinds);
  for (const std::string& f : files) {
    if (aProgress && !aProgress(fLastIndex + 1, static_cast<int>(files.size()), fs::path(f).filename().string()))
      return false;
    TManagedVariant v;
    v.Row.File = f;
    v.Row.Comment = ReadVariantComment(f);
    const std::string folder = fs::weakly_canonical(fs::path(f).parent_path(), ec).string();
    v.Row.ReadOnly = !ro.empty() && folder.starts_with(ro.string());
    v.Index = fLastIndex++;
    fRows.push_back(std::move(v));
  }
  return true;
}

// Index does not change when a row moves: the third loaded variant, moved to the top and then
// deleted, still gives 3.
std::vector<int> TVariantManageRows::DeletedNumbers() const {
  std::vector<int> out;
  for (const TManagedVariant& v : fRows)
    if (v.Row.Deleted && !v.New) out.push_back(v.Index + 1);
  std::sort(out.begin(), out.end());
  return out;
}

int TVariantManageRows::VisibleCount() const {
  return static_cast<int>(std::count_if(fRows.begin(), fRows.end(), [](const auto& r) { return !r.Row.Deleted; }));
}

int TVariantManageRows::Copy(int aRow) {
  if (!Editable(aRow)) return -1;
  const TManagedVariant& from = fRows[static_cast<size_t>(aRow)];
  TManagedVariant copy;
  copy.New = true;
  // A copy of a copy points to the loaded file at the start, because the copy between them is not
  // on disk yet.
  copy.Row.Source = from.Row.Source.empty() ? from.Row.File : from.Row.Source;
  // Named after the row added last: the copies follow one another (VC4 after VC3, VCA after VC9).
  const auto last = std::max_element(fRows.begin(), fRows.end(), [](const auto& a, const auto& b) { return a.Index < b.Index; });
  // Rows marked for deletion still count here: with VC2 loaded last and marked, the next copy is
  // VC3, not a second VC2.
  copy.Row.File = StepVariantName(last->Row.File);
  std::vector<std::string> comments;
  for (const auto& r : fRows) comments.push_back(r.Row.Comment);
  copy.Row.Comment = UniqueNameInList(from.Row.Comment, comments, 0, 60);
  copy.Index = fLastIndex++;
  fRows.push_back(std::move(copy));
  return Count() - 1;
}

bool TVariantManageRows::SetComment(int aRow, const std::string& aComment) {
  if (!Editable(aRow)) return false;
  TVariantRow& r = fRows[static_cast<size_t>(aRow)].Row;
  if (r.Comment == aComment) return false;
  r.Comment = aComment;
  r.CommentEdited = true;
  return true;
}

bool TVariantManageRows::Move(int aFrom, int aTo) {
  if (!Editable(aFrom) || aTo < 0 || aTo >= Count() || aFrom == aTo || !Editable(aTo)) return false;
  // aTo is the final position, counted after the removal: in A B C D, Move(1, 3) gives A C D B and
  // Move(3, 1) gives A D B C.
  TManagedVariant moved = std::move(fRows[static_cast<size_t>(aFrom)]);
  fRows.erase(fRows.begin() + aFrom);
  fRows.insert(fRows.begin() + aTo, std::move(moved));
  fMoved = true;
  return true;
}

int TVariantManageRows::MoveUp(int aRow) {
  if (!Editable(aRow)) return aRow;
  for (int i = aRow - 1; i >= 0; --i)
    if (Editable(i)) return Move(aRow, i) ? i : aRow;
  return aRow;
}

int TVariantManageRows::MoveDown(int aRow) {
  if (!Editable(aRow)) return aRow;
  for (int i = aRow + 1; i < Count(); ++i)
    if (Editable(i)) return Move(aRow, i) ? i : aRow;
  return aRow;
}

bool TVariantManageRows::CanDelete(int aRow) const {
  return Editable(aRow) && !fRows[static_cast<size_t>(aRow)].Row.Deleted && VisibleCount() >= 2;
}

int TVariantManageRows::Delete(int aRow) {
  if (!CanDelete(aRow)) return aRow;
  auto visible = [this](int i) { return i >= 0 && i < Count() && !fRows[static_cast<size_t>(i)].Row.Deleted; };
  int next = visible(aRow - 1) ? aRow - 1 : visible(aRow + 1) ? aRow + 1 : -1;
  // A copy has no file, so its row goes for good and the rows after it move up by one: deleting a
  // copy at 0 with next at 1 gives 0. A loaded row stays, marked, so that Plan still carries its
  // file.
  if (fRows[static_cast<size_t>(aRow)].New) {
    fRows.erase(fRows.begin() + aRow);
    if (next > aRow) --next;
  } else {
    fRows[static_cast<size_t>(aRow)].Row.Deleted = true;
  }
  return next;
}

TVariantManagement TVariantManageRows::Plan(bool aRenumber) const {
  TVariantManagement p;
  p.Renumber = aRenumber;
  for (const auto& r : fRows) p.Rows.push_back(r.Row);
  return p;
}

// fMoved stays set even when a row is moved back to its old place, whereas a copy added and
// deleted again leaves no change.
bool TVariantManageRows::Changed() const {
  return fMoved || std::any_of(fRows.begin(), fRows.end(), [](const auto& r) {
           return r.New || r.Row.Deleted || r.Row.CommentEdited;
         });
}

}  // namespace tarvik::ui
