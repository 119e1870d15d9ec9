/*
 * Decides where a picture for the ground goes in a folder, makes the copy, and tells the kind of a
 * ground points file from its name. Control runs from PlanGroundPicture to CopyGroundPicture, by
 * way of RenamedGroundPicture when the name is taken. Nothing is kept between calls, and file
 * system errors come back as values through std::error_code.
 */
#include "shading/editing/ground_picture_files.h"

#include <system_error>

namespace tarvik {

namespace fs = std::filesystem;

TGroundPicturePlan PlanGroundPicture(const fs::path& aChosen, const fs::path& aFolder) {
  TGroundPicturePlan p;
  p.Target = aFolder / aChosen.filename();
  std::error_code ec;
  // equivalent compares the files themselves, not the spelling of the paths, so a picture reached
  // by another route to the folder still counts as in place.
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
  // Typed "roof" with a chosen "a.png" becomes "roof.png"; "roof.png" stays as typed.
  if (name.size() < ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) name += ext;
  const fs::path target = aFolder / name;
  std::error_code ec;
  if (fs::exists(target, ec)) return std::nullopt;
  return target;
}

bool CopyGroundPicture(const fs::path& aFrom, const fs::path& aTo, std::string& bError) {
  std::error_code ec;
  fs::create_directories(aTo.parent_path(), ec);
  // With copy_options::none an existing target is refused, so a file that appeared after the plan
  // was made is kept.
  if (!fs::copy_file(aFrom, aTo, fs::copy_options::none, ec)) {
    bError = ec ? ec.message() : "the file exists";
    return false;
  }
  return true;
}

tObjectSource GroundPointsSource(std::string_view aPath) {
  std::string_view p = aPath;
  // Blanks: ASCII spaces and tabs, and the non-breaking space in UTF-8 (C2 A0).
  const auto trimmed = [&p] {
    for (bool more = true; more;) {
      more = false;
      if (!p.empty() && (p.back() == ' ' || p.back() == '\t')) p.remove_suffix(1), more = true;
      else if (p.size() >= 2 && p.substr(p.size() - 2) == "\xC2\xA0") p.remove_suffix(2), more = true;
    }
  };
  trimmed();
  const size_t dot = p.rfind('.');
  if (dot == std::string_view::npos) return tObjectSource::osGroundTxt;
  std::string_view ext = p.substr(dot + 1);
  while (!ext.empty() && (ext.front() == ' ' || ext.front() == '\t')) ext.remove_prefix(1);
  while (ext.size() >= 2 && ext.substr(0, 2) == "\xC2\xA0") ext.remove_prefix(2);
  // Setting bit 0x20 turns an ASCII capital into its small letter: "Points. CSV " arrives here as
  // "CSV" and counts as CSV.
  const bool csv = ext.size() == 3 && (ext[0] | 0x20) == 'c' && (ext[1] | 0x20) == 's' && (ext[2] | 0x20) == 'v';
  return csv ? tObjectSource::osGroundCSV : tObjectSource::osGroundTxt;
}

}  // namespace tarvik
