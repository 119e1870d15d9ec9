#pragma once
// The project and one of its calculation variants, read for a command that works on a variant (simulate, array).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {
class TProjet;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::cli {

struct TLoadedVariant {
  std::shared_ptr<TProjet> Project;
  std::unique_ptr<TVCalcul> Variant;
  std::string ProjectPath;  // absolute
  std::string VariantFile;  // the variant file read
};

// Parses the value of --variant (a variant number from 0); nothing for anything else.
bool ParseVariantNumber(std::string_view aValue, int& bVariant);

// The arguments of a command that takes one project file and an optional --variant N: 0 when they are right,
// otherwise the reason printed (prefixed by aCmd) and the exit code 2.
int ParseProjectVariantArgs(std::string_view aCmd, const std::vector<std::string_view>& aArgs, std::string& bProject,
                            int& bVariant);

// Reads the project file aProject (resolved against the current folder) and its variant number aVariant (-1: the
// first variant found beside it). Components and meteo named by the variant are looked for in the user's data
// folder first. On failure the reason is printed on standard error, prefixed by aCmd, and false is returned: the
// caller exits with 2.
bool LoadProjectVariant(std::string_view aCmd, const std::string& aProject, int aVariant, TLoadedVariant& bOut);

// The files a command on the loaded variant reads, which none of its outputs may replace: the project, every
// variant and measured-data comparison of the project, the site and meteo files it uses.
std::vector<std::string> LoadedVariantInputs(const TLoadedVariant& aLoaded);

}  // namespace tarvik::cli
