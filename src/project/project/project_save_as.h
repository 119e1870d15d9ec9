#pragma once
// Saving a project under another name, without any toolkit: the files a project reads (which no output may replace),
// where a Save as writes and what it replaces, and the order in which its files take their places.
//
// A Save as over another project replaces that project whole: its project file, its variants and comparisons, those
// the new project writes under their names and the others alike, so that no variant of the old project is left
// to join the new one. The new files are first written whole into a work folder beside the target; they then take
// their places in an order chosen so that a save killed at any moment leaves under the name the old project whole,
// no project at all (the project being saved is still whole under its own name), or the new project whole, never a
// project file beside variants of another project.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "util/core/error_rec.h"
#include "util/files/file_ops.h"

namespace tarvik {

class TProjet;

inline constexpr std::string_view kProjectExtension = ".PRJ";

// The files the project reads, none of which an output of a command or a Save as may replace: the project file,
// its variants and comparisons, the site and meteo files of aProject (the project as read or as changed in memory;
// may be null) and the components its variants name as the project's export finds them.
std::vector<std::string> ProjectInputFiles(const std::string& aProjectPath, const TProjet* aProject);

// The project file a name given to Save as stands for: aName itself when it ends with ".PRJ" (letter case
// ignored), else aName with ".PRJ" added (so that "Meteo/Site.MET" becomes "Meteo/Site.MET.PRJ", never the meteo
// file). Made absolute.
std::string ProjectSaveAsPath(const std::string& aName);

struct TProjectSaveAsPlan {
  std::string ProjectFile;            // the new project file
  std::vector<std::string> Variants;  // the new variant files, in the order of the extensions given
  // The files of another project that the save replaces or removes: its project file, then its variants and
  // comparisons (full paths, none of the project being saved).
  std::vector<std::string> Replaced;
  // Refused: the file and the reason (a folder missing or not writable, a folder standing at one of the names,
  // or a file the project reads, named in Input).
  TOutputPathCheck Check;
  bool Ok() const { return Check.Ok(); }
};

// Where saving the project aProjectPath (its variant extensions aVariantExtensions, ".VC0" ...) under aName writes,
// checked by the rule of every output (CheckOutputPath) against aInputs for the project file and each variant.
// The project's own files count as inputs only when the save goes to another name. Nothing is written.
TProjectSaveAsPlan PlanProjectSaveAs(const std::string& aName, const std::string& aProjectPath,
                                     const std::vector<std::string>& aVariantExtensions,
                                     const std::vector<std::string>& aInputs);

// Moves the new files, written whole into aWorkFolder under their final names, to their places: the replaced
// project file removed first, then the other files replaced, the new variants moved in, and the new project file
// last; the work folder then removed. aAfterStep (for tests) is called after each step with its number from 0.
// A step that fails stops the save with the file named; what was moved stays (the project being saved is whole
// under its own name).
tErrorRec CommitProjectSaveAs(const TProjectSaveAsPlan& aPlan, const std::string& aWorkFolder,
                              const std::function<void(size_t)>& aAfterStep = {});

}  // namespace tarvik
