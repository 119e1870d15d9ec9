#include "tools/batch/batch_files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "project/batch/batch_simul.h"
#include "project/batch/batch_table.h"
#include "util/core/error_rec.h"
#include "util/core/log.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

namespace fs = std::filesystem;

std::string BatchFilesUpper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// "*BatchParams??.CSV", letter case ignored.
bool BatchFilesIsParamFile(const std::string& aName) {
  const std::string u = BatchFilesUpper(aName);
  static const std::string kTag = "BATCHPARAMS", kExt = ".CSV";
  if (u.size() < kTag.size() + 2 + kExt.size() || u.compare(u.size() - kExt.size(), kExt.size(), kExt) != 0) return false;
  return u.compare(u.size() - kExt.size() - 2 - kTag.size(), kTag.size(), kTag) == 0;
}

}  // namespace

TBatchFilesManager::TBatchFilesManager(TBatchSimul* aBatchSimul, std::string aFolder)
    : fBatchSimul(aBatchSimul), fFolder(std::move(aFolder)) {}

void TBatchFilesManager::SetProject(const std::string& aProjectName) {
  fProjectPrefix = fs::path(TrimSpaces(aProjectName)).stem().string();
  if (fProjectPrefix.empty()) fProjectPrefix = "DefaultBatchFileName";
  std::replace(fProjectPrefix.begin(), fProjectPrefix.end(), ' ', '_');
  fAllParamFiles.clear();
  fProjParamFiles.clear();
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fFolder, ec))
    if (e.is_regular_file(ec) && BatchFilesIsParamFile(e.path().filename().string())) names.push_back(e.path().filename().string());
  // A listing in name order, so that "the last file of the project" does not depend on the file system.
  std::sort(names.begin(), names.end());
  const std::string prefix = BatchFilesUpper(TrimSpaces(fProjectPrefix));
  for (const std::string& n : names) {
    fAllParamFiles.push_back(n);
    if (BatchFilesUpper(TrimSpaces(n)).find(prefix) != std::string::npos) fProjParamFiles.push_back(n);
  }
}

bool TBatchFilesManager::ReadChosenFile() {
  if (fBatchSimul == nullptr) return true;
  const tErrorRec r = fBatchSimul->ReadParametersFromFile((fs::path(fFolder) / fExistingParFile).string());
  return r.ErrCode != ewBTM_EmptyParameterFile;
}

void TBatchFilesManager::SetUseExistingFile(bool aValue) {
  const bool value = aValue && ParFilesExist();
  if (value && !fUseExistingFile) {
    if (std::find(fProjParamFiles.begin(), fProjParamFiles.end(), fExistingParFile) == fProjParamFiles.end())
      fExistingParFile = fProjParamFiles.back();
    if (!ReadChosenFile()) {
      fUseExistingFile = false;
      return;
    }
  }
  fUseExistingFile = value;
}

void TBatchFilesManager::SetExistingParFile(const std::string& aFilename) {
  if (std::find(fProjParamFiles.begin(), fProjParamFiles.end(), aFilename) == fProjParamFiles.end()) return;
  fExistingParFile = aFilename;
  if (!ReadChosenFile()) fUseExistingFile = false;
}

std::string TBatchFilesManager::FreeName(const std::string& aName) const {
  std::error_code ec;
  if (!fs::exists(fs::path(fFolder) / aName, ec)) return aName;
  const fs::path p(aName);
  std::string stem = p.stem().string();
  const std::string ext = p.extension().string();
  if (stem.empty()) return {};
  static constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (char d : kDigits) {
    stem.back() = d;
    const std::string name = stem + ext;
    if (!fs::exists(fs::path(fFolder) / name, ec)) return name;
  }
  // Every name of the prefix is taken: none is given rather than one that would overwrite a file.
  return {};
}

std::string TBatchFilesManager::GetNewParamFileName() const { return FreeName(fProjectPrefix + "_BatchParams_0.CSV"); }

std::string TBatchFilesManager::GetOutputParFile() const {
  return fUseExistingFile && fOverwriteParFile ? fExistingParFile : GetNewParamFileName();
}

std::string TBatchFilesManager::GetNewResultFileName() const {
  std::string name = GetOutputParFile();
  const size_t at = BatchFilesUpper(name).find("BATCHPARAMS");
  if (at == std::string::npos || name.empty()) return {};
  name.replace(at, 11, "BatchResults");
  return FreeName(name);
}

uint32_t TBatchFilesManager::FileAvailableForRead(const std::string& aPath) {
  std::error_code ec;
  if (!fs::exists(aPath, ec)) return 1u;
  errno = 0;
  std::ifstream in(aPath, std::ios::binary);
  if (!in) return errno == EACCES ? 2u : 4u;
  char c;
  in.get(c);
  if (in.bad()) return 8u;
  return 0;
}

uint32_t TBatchFilesManager::GetStatusFileNew(const std::string& aFileName) const {
  const std::string path = (fs::path(fFolder) / aFileName).string();
  if (const uint32_t w = FileAvailableForRead(path); w != 0) return w;
  TBatchParametersTable table;
  const tErrorRec r = table.LoadFromFile(path, nullptr, true);
  // A file that opened but whose reading failed is told by the read-error bit: errors stay values here, and the
  // dialog's probe then moves on to the next free name rather than ending on a failure it cannot show.
  if (r.HasFatalError() && !table.HasTitleLines()) return 8u;
  (void)table.ValidateInputParameters();
  if (!table.HasTitleLines()) return 1u << 6;
  const size_t n = table.SIMLines().size();
  return n == 0 ? 1u << 7 : n == 1 ? 1u << 8 : 1u << 9;
}

uint32_t TBatchFilesManager::GetStatusFile(const std::string& aFile) const {
  const std::string path = (fs::path(fFolder) / aFile).string();
  std::error_code ec;
  if (!fs::exists(path, ec)) return 0;
  uint32_t w = 1u;
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return w | (errno == EACCES ? 2u : 4u);
  std::string line;
  char separ = ';';
  bool title = false;
  bool firstLine = true;
  while (std::getline(in, line)) {
    // Parameter and results files the program writes begin with the UTF-8 byte-order mark.
    if (firstLine && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    firstLine = false;
    if (BatchFilesUpper(line.substr(0, 5)) == "IDENT") {
      title = true;
      // The separator of the title line, guessed over the whole line (its line end left out).
      std::string_view head = line;
      if (head.ends_with('\r')) head.remove_suffix(1);
      separ = DetectSeparator(head);
      break;
    }
  }
  size_t runs = 0;
  while (title && std::getline(in, line)) {
    if (separ != ';') std::replace(line.begin(), line.end(), separ, ';');
    if (BatchFilesUpper(line.substr(0, 4)) == "SIM_") ++runs;
  }
  if (in.bad()) {
    const int err = errno;
    WriteLogMsg("Open File " + path + "\r\n" + std::strerror(err) + "\r\nException = the file cannot be read", "TBatchSimul",
                "GetStatusFile", ltNorm);
    return w | 8u;
  }
  return w | (runs == 0 ? 1u << 7 : runs == 1 ? 1u << 8 : 1u << 9);
}

}  // namespace tarvik
