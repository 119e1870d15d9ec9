#pragma once
// The batch parameter and result files of the workspace's batch folder, as the batch dialog chooses them: the
// file-name prefix of the project, the parameter files of the folder and of the project, the choice between a
// new parameter file and an existing one, free names for new files, and a status word telling what a file holds
// or why it cannot be read.
//
// Status word bits: 0 the file exists (GetStatusFileNew: it does not), 1 access denied, 2 another opening error,
// 3 a read error, 6 no title line (GetStatusFileNew), 7 no run line, 8 one run line, 9 two or more.
#include <cstdint>
#include <string>
#include <vector>

namespace tarvik {

class TBatchSimul;

class TBatchFilesManager {
 public:
  // aBatchSimul: the settings the used parameters of an existing file are read into (may be null, not owned).
  TBatchFilesManager(TBatchSimul* aBatchSimul, std::string aFolder);

  // The prefix: aProjectName's file name without folder and extension ("DefaultBatchFileName" when empty), blanks
  // as "_"; then the folder listed again.
  void SetProject(const std::string& aProjectName);
  const std::string& ProjectPrefix() const { return fProjectPrefix; }
  const std::vector<std::string>& AllParamFiles() const { return fAllParamFiles; }
  const std::vector<std::string>& ProjParamFiles() const { return fProjParamFiles; }
  bool ParFilesExist() const { return !fProjParamFiles.empty(); }

  bool GetUseExistingFile() const { return fUseExistingFile; }
  void SetUseExistingFile(bool aValue);
  const std::string& GetExistingParFile() const { return fExistingParFile; }
  void SetExistingParFile(const std::string& aFilename);
  bool GetOverwriteParFile() const { return fOverwriteParFile; }
  void SetOverwriteParFile(bool aValue) { fOverwriteParFile = aValue; }

  // Free names in the folder; empty when every one of the 36 names of the prefix is taken (never a taken name).
  std::string GetNewParamFileName() const;
  std::string GetOutputParFile() const;
  std::string GetNewResultFileName() const;

  uint32_t GetStatusFile(const std::string& aFile) const;
  uint32_t GetStatusFileNew(const std::string& aFileName) const;
  static uint32_t FileAvailableForRead(const std::string& aPath);
  // aName, or the first name whose last character before the extension is free among "0".."9", "A".."Z".
  std::string FreeName(const std::string& aName) const;

 private:
  // Reads the used parameters of the chosen file into the settings; false for a file without title line.
  bool ReadChosenFile();

  TBatchSimul* fBatchSimul = nullptr;
  std::string fFolder;
  std::string fProjectPrefix;
  std::vector<std::string> fAllParamFiles, fProjParamFiles;
  bool fUseExistingFile = false;
  std::string fExistingParFile;
  bool fOverwriteParFile = true;
};

}  // namespace tarvik
