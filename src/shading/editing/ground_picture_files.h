#pragma once
// Where a picture laid on the ground of a scene is kept: the user's pictures folder of the data folder, where the
// scene finds it by name. A picture chosen elsewhere is copied there; a name already taken there is never replaced
// (another picture of the user's, perhaps of another scene): the user gives another name.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shading/objects/shd_enums.h"

namespace tarvik {

enum class TGroundPictureStep {
  UseInPlace,  // the picture chosen already lies in the folder
  Copy,        // copied under its own name
  AskNewName   // its name is taken in the folder: the user names the copy
};

struct TGroundPicturePlan {
  TGroundPictureStep Step = TGroundPictureStep::Copy;
  std::filesystem::path Target;  // the picture in the folder (for AskNewName, the one that holds the name)
};

TGroundPicturePlan PlanGroundPicture(const std::filesystem::path& aChosen, const std::filesystem::path& aFolder);

// The copy's place for the name the user typed (the chosen picture's extension added when the name lacks it);
// nothing for an empty name or a name also taken.
std::optional<std::filesystem::path> RenamedGroundPicture(const std::filesystem::path& aFolder,
                                                          const std::string& aTyped,
                                                          const std::filesystem::path& aChosen);

// Copies the picture, never over an existing file; false with the reason otherwise.
bool CopyGroundPicture(const std::filesystem::path& aFrom, const std::filesystem::path& aTo, std::string& bError);

// Pictures above ten million pixels are only taken after the user's Yes.
inline bool GroundPictureNeedsConfirmation(long long aWidth, long long aHeight) {
  return aWidth * aHeight > 10000000LL;
}

// Ground points: a file's kind by its extension, "CSV" whatever its case and the blanks around it (ordinary or
// non-breaking; a name typed or pasted may carry them); anything else is read as a text file.
tObjectSource GroundPointsSource(std::string_view aPath);
// Point files above 300,000 lines are only read after the user's Yes.
inline bool GroundPointsNeedConfirmation(long long aLines) { return aLines > 300000LL; }

}  // namespace tarvik
