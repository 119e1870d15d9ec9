#pragma once
// The files of a project's variants: named like the project with a three-character extension, "VC" and one
// base-36 digit (VC0 .. VC9, VCA .. VCZ), continued VD0 .. VDZ and so on; comparisons with measured data "CM0",
// "CM1" ... They lie in the project's folder.
#include <string>
#include <vector>

#include "util/tags/enum_codes.h"

namespace tarvik {

class TSysteme;

inline constexpr int kVariantCalc = 1;  // calculation variants (".V??")
inline constexpr int kVariantMeas = 2;  // measured-data comparisons (".CM?")

// The extension (without dot) of variant number aIndex (0 .. 36 x 24 - 1): 0 "VC0", 10 "VCA", 36 "VD0".
std::string VariantExtension(int aIndex);
// The number of a variant from its file name or extension (36 x (second letter - 'C') + base-36 digit); -1 when
// the name is no variant name.
int VariantIndexFromName(const std::string& aFileName);
// Full paths of the project's variant files of the kinds asked (bits kVariantCalc, kVariantMeas), ordered by
// extension (VC0 < VC9 < VCA < VCZ < VD0): the workspace's variant lists (ProjectVariantFiles ...) without the
// names that are no variant names. aProjectFile is the project's file name (with or without folder).
std::vector<std::string> ListVariantFiles(const std::string& aFolder, const std::string& aProjectFile, int aKinds);
// aFileName in aFolder when free, else the same name with the first free variant extension of the folder
// (GetNextFreeFileName: VC0 and VC1 taken: VC2 ...; after VCZ: VD0; a measured-data variant CM0 ... CMZ). Full
// path; empty when no name is free.
std::string NextFreeVariantFile(const std::string& aFolder, const std::string& aFileName);
// The system block of a variant file read into sys (components not loaded); false when the file holds none
// that can be read.
bool ReadVariantSystem(const std::string& aPath, TSysteme& sys);
tSystemType ReadVariantSystemType(const std::string& aPath);

}  // namespace tarvik
