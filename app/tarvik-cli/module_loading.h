#pragma once
// Loading the module file a command is given: read, and fitted to its one-diode model when the file holds only
// datasheet values.
#include <optional>
#include <string>

namespace tarvik {
class TPVModule;
}

namespace tarvik::cli {

// Reads path into mod and fits its model when needed. A file that cannot be used gives the reason on one line
// (the command says it once, as its error); the log lines the reading and fitting wrote along the way, often the
// same reason more than once, are then dropped. A usable file lets its warnings through.
std::optional<std::string> LoadPVModule(const std::string& path, TPVModule& mod);

}  // namespace tarvik::cli
