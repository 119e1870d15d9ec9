#pragma once
// The variants of a project reordered, copied, commented, deleted and renumbered at once, as the variants'
// management leaves them: the order of the variants is the order of their file extensions, so the extensions the
// listed variants hold are given out again in the rows' order (each file's content following its row), copies are
// written from their source with their own comment and without its results, deleted variants go to the recycle
// bin, and with renumbering the kept variants take consecutive extensions from the first.
//
// The whole change is one transaction: every new content is written beside its target first, the files in place
// are then set aside, the new ones put in place and the deleted ones moved to the recycle bin; a step that fails
// puts every file back as it was (no variant lost, none half renamed) and the error names the file.
#include <string>
#include <vector>

#include "util/core/error_rec.h"

namespace tarvik {

// One row of the management, in the order the user left the rows.
struct TVariantRow {
  std::string File;    // full path: the loaded variant's file, or the name a copy takes
  std::string Source;  // a copy's source file (a loaded variant); empty for a loaded row
  std::string Comment;
  bool CommentEdited = false;  // a loaded row whose comment the user changed
  bool Deleted = false;
  bool ReadOnly = false;  // in the read-only data: kept as it is, never moved
};

struct TVariantManagement {
  std::vector<TVariantRow> Rows;
  bool Renumber = false;
};

// The extension a copy made after the row aLastFile takes: its last character stepped (0-9 then A-Z, "Z" carrying
// into the character before it): VC3 -> VC4, VC9 -> VCA, VCZ -> VD0.
std::string StepVariantName(const std::string& aFile);
// The name each row ends under (full path; empty for a deleted row), as ApplyVariantManagement gives them.
std::vector<std::string> PlannedVariantNames(const TVariantManagement& aPlan, const std::string& aFirstExtension);
// aText (a variant file's text) with its comment (the top level "Comment" line) set to aComment.
std::string WithVariantComment(const std::string& aText, const std::string& aComment);
// aText (a variant file's text) without its results: the run's flags of its top level "Flags" line cleared, as a
// variant that never ran has them, so that it opens unsimulated and its stored figures are not taken as its own.
std::string WithoutVariantResults(const std::string& aText);
// The comment of a variant file (its top level "Comment" line), read without the rest of the file.
std::string ReadVariantComment(const std::string& aPath);
// Applies the plan (aFirstExtension: "VC0" for calculation variants, "CM0" for comparisons); deleted variants go
// to aRecycleDir (a name taken there gets "_1", "_2" ...). bRecycled receives their paths in the bin.
tErrorRec ApplyVariantManagement(const TVariantManagement& aPlan, const std::string& aFirstExtension,
                                 const std::string& aRecycleDir, std::vector<std::string>* bRecycled = nullptr);
// For tests: the count of file operations (writes, renames, moves) the next ApplyVariantManagement lets succeed
// before the following one fails; -1 (the default) fails none.
int& VariantManageFailAfter();

}  // namespace tarvik
