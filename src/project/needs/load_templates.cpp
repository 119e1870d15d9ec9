/*
 * Keeps a map from short template name to CSV file name. Initialize rebuilds it from one folder,
 * and ReloadTemplates first copies files into that folder and then calls Initialize, so the map
 * follows what is on disk. Names and GetFullFilename read only the map and see no later change in
 * the folder until it is listed again.
 */
#include "project/needs/load_templates.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "util/text/string_utils.h"

namespace tarvik {

namespace {

constexpr std::string_view kLoadProfilePrefix = "LOADPROFILE_";

bool LoadTemplatesSameContent(const std::filesystem::path& aA, const std::filesystem::path& aB) {
  std::ifstream a(aA, std::ios::binary), b(aB, std::ios::binary);
  // A file that cannot be opened counts as different, so the caller goes on to ask before
  // replacing.
  return a && b && std::string(std::istreambuf_iterator<char>(a), {}) == std::string(std::istreambuf_iterator<char>(b), {});
}

}  // namespace

bool IsLoadProfileTemplate(const std::string& aFileName) {
  const std::string up = UpperCaseStr(aFileName);
  // The strict comparison demands at least one character between prefix and extension:
  // "LoadProfile_.csv" has 16 characters and is refused.
  return up.size() > kLoadProfilePrefix.size() + 4 && up.starts_with(kLoadProfilePrefix) && up.ends_with(".CSV");
}

void TTemplateManager::Initialize(const std::string& aFolder) {
  namespace fs = std::filesystem;
  fFilenameDict.clear();
  std::error_code ec;
  if (aFolder.empty() || !fs::is_directory(aFolder, ec)) return;
  std::vector<std::string> files;
  for (const fs::directory_entry& e : fs::directory_iterator(aFolder, ec))
    if (e.is_regular_file(ec) && IsLoadProfileTemplate(e.path().filename().string()))
      files.push_back(e.path().filename().string());
  // Directory order is unspecified; sorting makes the winner among files sharing a key
  // predictable, the last in byte order.
  std::sort(files.begin(), files.end());
  for (const std::string& f : files) {
    std::string key = fs::path(f).stem().string();
    // Every prefix goes, in any letter case.
    for (size_t at; (at = UpperCaseStr(key).find(kLoadProfilePrefix)) != std::string::npos;)
      key.erase(at, kLoadProfilePrefix.size());
    fFilenameDict[key] = f;
  }
}

int TTemplateManager::ReloadTemplates(const std::string& aSourceFolder, const std::string& aFolder,
                                      const std::function<bool(const std::string&)>& aMayReplace,
                                      std::string* bError) {
  namespace fs = std::filesystem;
  std::error_code ec;
  int copied = 0;
  if (!aSourceFolder.empty() && fs::is_directory(aSourceFolder, ec)) {
    for (const fs::directory_entry& e : fs::directory_iterator(aSourceFolder, ec)) {
      if (!e.is_regular_file(ec)) continue;
      const std::string name = e.path().filename().string();
      if (UpperCaseStr(name).find(kLoadProfilePrefix) == std::string::npos) continue;
      // A failure here is not tested: the copy below then fails and reports it.
      fs::create_directories(aFolder, ec);
      const fs::path target = fs::path(aFolder) / name;
      if (fs::exists(target, ec)) {
        // The user's own version of a template is kept unless they say otherwise.
        if (LoadTemplatesSameContent(e.path(), target)) continue;
        // Without a callback, a differing file is kept.
        if (!aMayReplace || !aMayReplace(name)) continue;
      }
      if (!fs::copy_file(e.path(), target, fs::copy_options::overwrite_existing, ec)) {
        if (bError != nullptr) *bError = target.string() + ": " + ec.message();
        // Files copied before the failure remain, so the list is refreshed even then.
        Initialize(aFolder);
        return -1;
      }
      ++copied;
    }
  }
  Initialize(aFolder);
  return copied;
}

std::vector<std::string> TTemplateManager::Names() const {
  std::vector<std::string> names;
  for (const auto& [k, v] : fFilenameDict) names.push_back(k);
  return names;
}

std::string TTemplateManager::GetFullFilename(const std::string& aShortName) const {
  const auto it = fFilenameDict.find(aShortName);
  return it != fFilenameDict.end() ? it->second : std::string();
}

}  // namespace tarvik
