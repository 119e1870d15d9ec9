#pragma once
// Files deleted by the user are moved to a recycle folder, never erased: under their own name, or with "_1",
// "_2" ... before the extension when that name is taken there.
#include <string>

namespace tarvik::ui {

// false, with the reason in bWhy, when the file could not be moved (it is then left where it was).
bool MoveToRecycleBin(const std::string& aFile, const std::string& aRecycleDir, std::string& bWhy);

}  // namespace tarvik::ui
