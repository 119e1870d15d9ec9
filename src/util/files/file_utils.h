#pragma once
// Path and file routines and folder listings, on std::filesystem.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// The folder (trimmed, with a trailing "/") joined with the file name (trimmed). An empty folder gives the name; a
// rooted name (beginning with a separator) replaces the folder. Names read from data: use AddCheminChecked.
std::string AddChemin(std::string_view folder, std::string_view fileName);
// The file-name part of a path.
std::string NomFichSansChemin(std::string_view path);
// The folder part of a path with a trailing "/" ("" for a bare name or an empty path); with currentFolder, the
// process's current folder with a trailing "/", whatever the path.
std::string CheminFich(bool currentFolder, std::string_view path);
// Whether the file (links followed) exists and is not a folder.
bool FichExiste(std::string_view path);
// Whether the folder (links followed) exists.
bool DossierExiste(std::string_view path);
// Creates the folder with its missing parents; 0 or the system error number.
int ForceDossier(std::string_view folder);
// Deleting and moving a file (an existing target kept), and renaming one within its folder: EffaceFich,
// DeplaceFich and RenommeFich of util/files/file_ops.h.

}  // namespace tarvik
