#include "project/project/variant_files.h"

#include <algorithm>
#include <filesystem>

#include "project/system/system.h"
#include "util/core/global_vars.h"
#include "util/files/dos_str.h"
#include "util/text/string_utils.h"

namespace fs = std::filesystem;

namespace tarvik {

namespace {
constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

int Base36(char c) {
  const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const size_t p = kDigits.find(u);
  return p == std::string_view::npos ? -1 : static_cast<int>(p);
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

std::string VariantExtension(int aIndex) {
  if (aIndex < 0 || aIndex >= 36 * 24) return {};
  std::string e = "V";
  e += static_cast<char>('C' + aIndex / 36);
  e += kDigits[static_cast<size_t>(aIndex % 36)];
  return e;
}

int VariantIndexFromName(const std::string& aFileName) {
  std::string ext = fs::path(aFileName).extension().string();
  if (ext.empty() && aFileName.size() == 3) ext = "." + aFileName;
  if (ext.size() != 4) return -1;
  const char v = static_cast<char>(std::toupper(static_cast<unsigned char>(ext[1])));
  const char l = static_cast<char>(std::toupper(static_cast<unsigned char>(ext[2])));
  const int d = Base36(ext[3]);
  if (v != 'V' || l < 'C' || l > 'Z' || d < 0) return -1;
  return 36 * (l - 'C') + d;
}

std::vector<std::string> ListVariantFiles(const std::string& aFolder, const std::string& aProjectFile, int aKinds) {
  std::vector<std::string> out;
  if (aFolder.empty() || aProjectFile.empty()) return out;
  const std::string stem = Upper(fs::path(aProjectFile).stem().string());
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(aFolder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const fs::path p = entry.path();
    if (Upper(p.stem().string()) != stem) continue;
    const std::string ext = Upper(p.extension().string());
    const bool calc = (aKinds & kVariantCalc) && VariantIndexFromName(p.filename().string()) >= 0;
    const bool meas = (aKinds & kVariantMeas) && ext.size() == 4 && ext.compare(1, 2, "CM") == 0 && Base36(ext[3]) >= 0;
    if (calc || meas) out.push_back(p.string());
  }
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    return Upper(fs::path(a).extension().string()) < Upper(fs::path(b).extension().string());
  });
  return out;
}

std::string NextFreeVariantFile(const std::string& aFolder, const std::string& aFileName) {
  const fs::path base = fs::path(aFolder) / aFileName;
  std::error_code ec;
  if (!fs::exists(base, ec)) return base.string();
  int i = VariantIndexFromName(aFileName);
  if (i < 0) {
    // A measured-data variant: the extensions CM0 to CMZ.
    const std::string ext = Upper(base.extension().string());
    if (ext.size() != 4 || ext.compare(1, 2, "CM") != 0 || Base36(ext[3]) < 0) return {};
    for (int d = Base36(ext[3]) + 1; d < 36; ++d) {
      fs::path candidate = base;
      candidate.replace_extension(std::string(".CM") + kDigits[static_cast<size_t>(d)]);
      if (!fs::exists(candidate, ec)) return candidate.string();
    }
    return {};
  }
  for (++i; i < 36 * 24; ++i) {
    fs::path candidate = base;
    candidate.replace_extension("." + VariantExtension(i));
    if (!fs::exists(candidate, ec)) return candidate.string();
  }
  return {};
}

bool ReadVariantSystem(const std::string& aPath, TSysteme& sys) {
  TDOSStr file(aPath, dosRead, false, 0, false);
  if (file.IOError != 0) return false;
  std::string line;
  std::string block;
  bool inBlock = false;
  int depth = -1;
  while (file.ReadLine(line)) {
    const std::string_view t = TrimSpacesView(line);
    if (!inBlock) {
      if (StartsTextAscii(t, "PVObject_System=")) {
        inBlock = true;
        depth = static_cast<int>(line.find_first_not_of(' '));
        block += line.substr(static_cast<size_t>(depth)) + "\n";
      }
      continue;
    }
    // The block's lines, brought to the left margin.
    const size_t lead = std::min<size_t>(static_cast<size_t>(depth), line.find_first_not_of(' '));
    block += line.substr(lead == std::string::npos ? 0 : lead) + "\n";
    if (StartsTextAscii(t, "End of PVObject") && static_cast<int>(line.find_first_not_of(' ')) == depth) break;
  }
  if (!inBlock) return false;
  auto stream = TDOSStr::FromString(block);
  TGlobalVars& g = ThreadGlobalVars();
  const bool keep = g.ReadVariantWithResults;
  g.ReadVariantWithResults = false;
  const tErrorRec rec = sys.Read(*stream);
  g.ReadVariantWithResults = keep;
  return rec.HasNoFatalError();
}

tSystemType ReadVariantSystemType(const std::string& aPath) {
  TSysteme sys;
  return ReadVariantSystem(aPath, sys) ? sys.SystemType : stNone;
}

}  // namespace tarvik
