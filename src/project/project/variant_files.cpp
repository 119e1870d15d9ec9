#include "project/project/variant_files.h"

#include <algorithm>
#include <filesystem>

#include "base/environment/workspace.h"
#include "project/system/system.h"
#include "util/core/global_vars.h"
#include "util/files/directory.h"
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
  if (aFolder.empty() || aProjectFile.empty() || (aKinds & (kVariantCalc | kVariantMeas)) == 0) return out;
  const std::string name = fs::path(aProjectFile).filename().string();
  const bool calc = (aKinds & kVariantCalc) != 0;
  const bool meas = (aKinds & kVariantMeas) != 0;
  // A name the ".V*" mask also takes (a backup "P.VC0.bak", a "P.VIEW") is no variant: the variant code numbers
  // VC0 .. VZZ only, and reading such a file as one would show a stray copy as a variant of the project.
  const auto isVariant = [calc, meas](const std::string& aFile) {
    if (VariantIndexFromName(aFile) >= 0) return calc;
    const std::string ext = Upper(fs::path(aFile).extension().string());
    return meas && ext.size() == 4 && ext.compare(1, 2, "CM") == 0 && Base36(ext[3]) >= 0;
  };
  std::error_code ec;
  if (fs::exists(fs::path(aFolder) / name, ec)) {
    const std::unique_ptr<TDirectory> dir = calc && meas ? ProjectVariantFiles(aFolder, name)
                                            : calc       ? ProjectCalcVariantFiles(aFolder, name)
                                                         : ProjectComparisonFiles(aFolder, name);
    for (int i = 1; dir && i <= dir->Count(); ++i) {
      const TFichDir& e = *dir->FichDir(i);
      if (isVariant(e.NomF)) out.push_back((fs::path(e.Path.empty() ? dir->Chemin : e.Path) / e.NomF).string());
    }
  } else {
    // Without their project file the workspace's lists hold none; the files of that name are listed all the same,
    // because a save under a new name must find the stray variants it would replace there.
    const std::string stem = Upper(fs::path(name).stem().string());
    for (const auto& entry : fs::directory_iterator(aFolder, ec)) {
      if (!entry.is_regular_file(ec)) continue;
      const fs::path p = entry.path();
      if (Upper(p.stem().string()) == stem && isVariant(p.filename().string())) out.push_back(p.string());
    }
  }
  // In the order of their extensions (CM0 < VC0 < VC9 < VCA < VCZ < VD0), which the sessions number variants by.
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    return Upper(fs::path(a).extension().string()) < Upper(fs::path(b).extension().string());
  });
  return out;
}

std::string NextFreeVariantFile(const std::string& aFolder, const std::string& aFileName) {
  const fs::path base = fs::path(aFolder) / aFileName;
  std::error_code ec;
  if (fs::exists(base, ec)) {
    const bool calc = VariantIndexFromName(aFileName) >= 0;
    const std::string ext = Upper(base.extension().string());
    const bool meas = ext.size() == 4 && ext.compare(1, 2, "CM") == 0 && Base36(ext[3]) >= 0;
    if (!calc && !meas) return {};
    // Calculation variants step the last character with a carry into the one before (after VCZ comes VD0);
    // measured-data comparisons have the one character, CM0 .. CMZ, and end there.
    const std::string next = GetNextFreeFileName(aFolder, aFileName, calc ? 6 : 2, 1);
    // Past VZZ the carry leaves the variant names: no name is free then.
    if (next.empty() || (calc ? VariantIndexFromName(next) < 0 : Upper(next).compare(next.size() - 3, 2, "CM") != 0))
      return {};
    return (fs::path(aFolder) / next).string();
  }
  return base.string();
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
