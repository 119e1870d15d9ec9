#pragma once
// Sort keys of object files written in the older, untagged layouts: the first line names the kind in text ("pv"
// and the kind name) or by its two-byte numeric file code, component files then hold a version line and a binary
// record of their time.

#include <string>

#include "base/objects/sort_object.h"
#include "util/core/error_rec.h"

namespace tarvik {

class TDOSStr;

// Reads the keys of a legacy file from the stream positioned after its first line (firstLine, trimmed). Header
// mismatches give efIOE_UnexpectedPVObject / efIOE_UnrecognizedPVObject; nothing is logged.
tErrorRec ReadLegacySortKeys(TSortObject& keys, TDOSStr& stream, const std::string& firstLine,
                             const std::string& fileName);

// Installs ReadLegacySortKeys as the legacy reader of TSortObject::ReadFromFile.
void RegisterLegacyKeysReader();

}  // namespace tarvik
