#pragma once
// The load-profile templates of the workspace: the CSV files of its templates folder whose names begin with
// "LOADPROFILE_" (any letter case, the extension too), each listed under its name without that prefix and without
// extension ("LoadProfile_Office.CSV" is "Office"; a later file of the same name replaces an earlier one).
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tarvik {

class TTemplateManager {
 public:
  // Lists the templates of aFolder (none when it does not exist).
  void Initialize(const std::string& aFolder);
  // Copies the templates of aSourceFolder (files whose names hold "LOADPROFILE_", any case) into aFolder (made when
  // missing), then lists aFolder again. A file of that name already in aFolder with other content is replaced only
  // when aMayReplace (given its name) answers true. Answers the files copied, -1 when one could not be (bError
  // then names it).
  int ReloadTemplates(const std::string& aSourceFolder, const std::string& aFolder,
                      const std::function<bool(const std::string&)>& aMayReplace, std::string* bError = nullptr);
  bool NoTemplatesAvailable() const { return fFilenameDict.empty(); }
  // The names shown, in order.
  std::vector<std::string> Names() const;
  // The file (no folder) listed under aShortName; empty when none.
  std::string GetFullFilename(const std::string& aShortName) const;

 private:
  std::map<std::string, std::string> fFilenameDict;
};

// Whether a file name is a load-profile template's: "LOADPROFILE_*.CSV", letter case ignored.
bool IsLoadProfileTemplate(const std::string& aFileName);

}  // namespace tarvik
