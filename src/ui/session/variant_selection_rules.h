#pragma once
// The variants one may pick among every project of a system kind: the user's projects first, then the example
// projects (a user's project hides an example project of the same file name), each project by its name, its
// variants by their extension and comment. Files are read lightly: a project's system kind, a variant's system
// and comment. Names beginning with "$" are variants set aside as unreadable and never offered.
#include <string>
#include <vector>

#include "util/tags/enum_codes.h"

namespace tarvik::ui {

struct TSelectableProject {
  std::string Name;  // the file name without folder and extension
  std::string Path;
  bool HasVariants = false;  // a variant file of its name exists (the tree then shows it can open)
};
struct TSelectableVariant {
  std::string Path;  // full path: a user's and an example project may share a name
  std::string Text;  // "VC2 : comment"
};

// The projects of aKind in aFolders (in that order of precedence), sorted by name without regard to case; the
// project named by aCurrent (a project or one of its variant files, by name without extension) first.
std::vector<TSelectableProject> SelectableProjects(const std::vector<std::string>& aFolders, tSystemType aKind,
                                                   const std::string& aCurrent);
// The variants of aKind of the project aProjectName over aFolders, sorted by file name.
std::vector<TSelectableVariant> SelectableVariants(const std::vector<std::string>& aFolders,
                                                   const std::string& aProjectName, tSystemType aKind);

// Where a variant is chosen, by precedence: the current project's own folder (aCurrentFolder; may be empty), the
// user's projects, the example projects; a folder named twice is listed once.
std::vector<std::string> VariantSelectionFolders(const std::string& aCurrentFolder);

}  // namespace tarvik::ui
