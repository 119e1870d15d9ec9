/*
 * Joins and splits paths as plain text, with both "/" and "\" taken as separators, and puts a few
 * questions to the file system. Joining and splitting never look at the disk, so they work for
 * files that do not exist; only CheminFich with currentFolder asks for the process's folder.
 */
#include "util/files/file_utils.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "util/core/global_vars.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"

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

}  // namespace

std::string AddChemin(std::string_view folder, std::string_view fileName) {
  // A zero byte is the one character a path cannot hold here.
  if (folder.find('\0') != std::string_view::npos || fileName.find('\0') != std::string_view::npos) {
    ReportError("Illegal characters in path.", "Util.FileD", "AddChemin");
    return {};
  }
  std::string_view f = TrimBlanks(folder);
  std::string_view n = TrimBlanks(fileName);
  // A rooted name stands alone, as the platform's path rule has it.
  if (!n.empty() && IsDelimiter(n.front())) return std::string(n);
  std::string out(f);
  // "a/b" and "c.txt" give "a/b/c.txt", while "a/b/" gets no second separator. An empty folder
  // gets none either, or a relative name would turn into a rooted one.
  if (!out.empty() && !IsDelimiter(out.back())) out.push_back('/');
  out.append(n);
  return out;
}

std::string NomFichSansChemin(std::string_view path) {
  size_t p = path.find_last_of("/\\");
  // A path that ends in a separator has an empty name: for "a/b/" p is 3 and substr(4) is empty.
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string CheminFich(bool currentFolder, std::string_view path) {
  if (currentFolder) {
    std::error_code ec;
    std::string cwd = fs::current_path(ec).string();
    if (ec) return "./";
    if (cwd.size() > 1 && !IsDelimiter(cwd.back())) cwd.push_back('/');
    return cwd;
  }
  size_t p = path.find_last_of("/\\");
  if (p == std::string_view::npos) return "";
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
  // An error is passed over when the folder stands there after all, for instance because another
  // process made it meanwhile.
  if (ec && !fs::is_directory(p)) return ec.value() != 0 ? ec.value() : 5;
  return 0;
}

}  // namespace tarvik
