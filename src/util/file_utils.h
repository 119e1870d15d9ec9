#pragma once
// Path and file routines and folder listings, on std::filesystem.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// The folder (trimmed, with a trailing "/") joined with the file name (trimmed). An empty folder gives the name.
std::string AddChemin(std::string_view folder, std::string_view fileName);
// The file-name part of a path.
std::string NomFichSansChemin(std::string_view path);
// The folder part of a path with a trailing "/"; a path without folder gives "./" when currentFolder is set,
// else "".
std::string CheminFich(bool currentFolder, std::string_view path);
// Whether the file (links followed) exists and is not a folder.
bool FichExiste(std::string_view path);
// Whether the folder (links followed) exists.
bool DossierExiste(std::string_view path);
// Creates the folder with its missing parents; 0 or the system error number.
int ForceDossier(std::string_view folder);
// Delete, move and rename a file: 0, or 5 on failure; the calling thread's IOError is set the same way.
int EffaceFich(std::string_view path);
int DeplaceFich(std::string_view source, std::string_view target);
int RenommeFich(std::string_view source, std::string_view target);

// A file list of one folder.
class TDirectory {
 public:
  // mask: "*" and "?" wildcards on the file name (case ignored), "*" or "" for all. attributeFilter is kept
  // for callers (hidden and system files are not distinguished here). foldersOnly lists sub-folders instead.
  TDirectory(int capacity, std::string folder, std::string mask, int attributeFilter = 0, bool foldersOnly = false);

  // Reads the folder's matching entries (and those of its sub-folders when recursive; names are then relative
  // to the folder). Returns 0, or the file error number (2 when the folder is missing). messageIfEmpty is kept
  // for callers (nothing is shown).
  int GetDir(bool messageIfEmpty = false, bool recursive = false);
  int Count() const { return static_cast<int>(fNames.size()); }
  // File name of entry index (1..Count); "" outside.
  std::string NomFich(int index) const;
  const std::string& Chemin() const { return fFolder; }

  // 3: the list is sorted by upper-cased file name when read.
  int TriOpt = 0;

 private:
  std::string fFolder;
  std::string fMask;
  int fAttributeFilter;
  bool fFoldersOnly;
  std::vector<std::string> fNames;
};

// Whether name matches the wildcard mask ("*", "?"), ASCII case ignored.
bool MatchesMask(std::string_view name, std::string_view mask);

}  // namespace tarvik
