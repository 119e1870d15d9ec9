#include "util/file_utils.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "util/dos_str.h"
#include "util/global_vars.h"

namespace tarvik {

namespace fs = std::filesystem;

namespace {

std::string_view TrimBlanks(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

bool IsDelimiter(char c) { return c == '/' || c == '\\'; }

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string AddChemin(std::string_view folder, std::string_view fileName) {
  std::string_view f = TrimBlanks(folder);
  std::string_view n = TrimBlanks(fileName);
  std::string out(f);
  if (!out.empty() && !IsDelimiter(out.back())) out.push_back('/');
  out.append(n);
  return out;
}

std::string NomFichSansChemin(std::string_view path) {
  size_t p = path.find_last_of("/\\");
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string CheminFich(bool currentFolder, std::string_view path) {
  size_t p = path.find_last_of("/\\");
  if (p == std::string_view::npos) return currentFolder ? "./" : "";
  return std::string(path.substr(0, p + 1));
}

bool FichExiste(std::string_view path) {
  std::error_code ec;
  fs::file_status st = fs::status(fs::path(path), ec);
  return !ec && fs::exists(st) && !fs::is_directory(st);
}

bool DossierExiste(std::string_view path) {
  std::error_code ec;
  return fs::is_directory(fs::path(path), ec);
}

int ForceDossier(std::string_view folder) {
  std::error_code ec;
  fs::path p(TrimBlanks(folder));
  if (p.empty()) return 0;
  fs::create_directories(p, ec);
  if (ec && !fs::is_directory(p)) return ec.value() != 0 ? ec.value() : 5;
  return 0;
}

int EffaceFich(std::string_view path) {
  ThreadGlobalVars().IOError = 0;
  std::error_code ec;
  bool removed = fs::remove(fs::path(path), ec);
  if (ec || !removed) ThreadGlobalVars().IOError = 5;
  return ThreadGlobalVars().IOError;
}

int DeplaceFich(std::string_view source, std::string_view target) {
  ThreadGlobalVars().IOError = 0;
  std::error_code ec;
  fs::path src(source), dst(target);
  if (!fs::exists(src, ec) || fs::is_directory(src, ec)) {
    ThreadGlobalVars().IOError = 5;
    return 5;
  }
  fs::rename(src, dst, ec);
  if (ec) {
    // Across file systems a rename fails: copy, then remove the source.
    std::error_code ec2;
    fs::copy_file(src, dst, fs::copy_options::overwrite_existing, ec2);
    if (!ec2) fs::remove(src, ec2);
    if (ec2) ThreadGlobalVars().IOError = 5;
  }
  return ThreadGlobalVars().IOError;
}

int RenommeFich(std::string_view source, std::string_view target) {
  ThreadGlobalVars().IOError = 0;
  std::error_code ec;
  fs::path src(source), dst(target);
  if (!fs::exists(src, ec)) {
    ThreadGlobalVars().IOError = 5;
    return 5;
  }
  fs::rename(src, dst, ec);
  if (ec) ThreadGlobalVars().IOError = 5;
  return ThreadGlobalVars().IOError;
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  if (mask.empty() || mask == "*" || mask == "*.*") return true;
  // Iterative wildcard match with backtracking on the last "*".
  size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
  auto eq = [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || eq(mask[m], name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starM = m++;
      starN = n;
    } else if (starM != std::string_view::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

TDirectory::TDirectory(int capacity, std::string folder, std::string mask, int attributeFilter, bool foldersOnly)
    : fFolder(std::move(folder)), fMask(std::move(mask)), fAttributeFilter(attributeFilter), fFoldersOnly(foldersOnly) {
  if (capacity > 0) fNames.reserve(static_cast<size_t>(capacity));
}

int TDirectory::GetDir(bool /*messageIfEmpty*/, bool recursive) {
  fNames.clear();
  std::error_code ec;
  fs::path root(fFolder);
  if (!fs::is_directory(root, ec)) return kIOErrPathNotFound;
  auto take = [&](const fs::directory_entry& e) {
    std::error_code ec2;
    bool isDir = e.is_directory(ec2);
    if (isDir != fFoldersOnly) return;
    std::string fileName = e.path().filename().string();
    if (!MatchesMask(fileName, fMask)) return;
    fNames.push_back(recursive ? fs::relative(e.path(), root, ec2).generic_string() : fileName);
  };
  if (recursive) {
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      take(*it);
  } else {
    for (auto it = fs::directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::directory_iterator(); it.increment(ec))
      take(*it);
  }
  if (ec) return IOErrorFromErrno(ec.value());
  if (TriOpt == 3) {
    std::stable_sort(fNames.begin(), fNames.end(),
                     [](const std::string& a, const std::string& b) { return UpperAscii(a) < UpperAscii(b); });
  }
  (void)fAttributeFilter;
  return 0;
}

std::string TDirectory::NomFich(int index) const {
  if (index < 1 || index > Count()) return {};
  return fNames[static_cast<size_t>(index - 1)];
}

}  // namespace tarvik
