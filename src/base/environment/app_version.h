#pragma once
// The version of this program as released. It is the one source of the version stamped into stored objects, the
// log's first line and the messages that quote it; TEnvManager::GetAppVersionFromBuild takes it back after a writer
// forced another version (ForceAppVersion). It comes from the project version of the build (CMakeLists.txt), so that
// the program's banner and the stamp in its files never differ.
#include "tarvik/build_info.h"
#include "util/core/version_number.h"

namespace tarvik {

inline constexpr TVersion kAppVersion{build_info::kVersionMajor, build_info::kVersionMinor, build_info::kVersionPatch, 0};

}  // namespace tarvik
