#include "shading/editing/ground_picture_files.h"

#include <system_error>

namespace tarvik {

namespace fs = std::filesystem;

TGroundPicturePlan PlanGroundPicture(const fs::path& aChosen, const fs::path& aFolder) {
  TGroundPicturePlan p;
  p.Target = aFolder / aChosen.filename();
  std::error_code ec;
  if (fs::exists(p.Target, ec) && fs::equivalent(p.Target, aChosen, ec)) p.Step = TGroundPictureStep::UseInPlace;
  else if (fs::exists(p.Target, ec)) p.Step = TGroundPictureStep::AskNewName;
  return p;
}

std::optional<fs::path> RenamedGroundPicture(const fs::path& aFolder, const std::string& aTyped,
                                             const fs::path& aChosen) {
  // Only a name, never a path out of the folder.
  const fs::path typed = fs::path(aTyped).filename();
  if (typed.empty() || typed == "." || typed == "..") return std::nullopt;
  std::string name = typed.string();
  const std::string ext = aChosen.extension().string();
  if (name.size() < ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) name += ext;
  const fs::path target = aFolder / name;
  std::error_code ec;
  if (fs::exists(target, ec)) return std::nullopt;
  return target;
}

bool CopyGroundPicture(const fs::path& aFrom, const fs::path& aTo, std::string& bError) {
  std::error_code ec;
  fs::create_directories(aTo.parent_path(), ec);
  if (!fs::copy_file(aFrom, aTo, fs::copy_options::none, ec)) {
    bError = ec ? ec.message() : "the file exists";
    return false;
  }
  return true;
}

}  // namespace tarvik
