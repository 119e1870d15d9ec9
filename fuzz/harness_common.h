#pragma once
// What every fuzz harness shares: the start-up the programs do (every stored-object class registered), a private
// scratch folder for the readers that take a file name, and the splitting of one input into parts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::fuzz {

// The scratch folder of this process (made once, removed at exit): readers that take a file name get their input
// written there; TARVIK_HOME points into it, so that nothing a reader might write reaches the user's folders.
const std::string& ScratchFolder();

// Writes the bytes to a file of the scratch folder and returns its path (the same path on every call with the same
// name, so that a long run does not fill the disk).
std::string WriteScratchFile(std::string_view name, std::string_view bytes);

// The input split at every occurrence of the separator line (kept out of the parts). Seeds are written with the
// separator between their parts, and the fuzzer then learns it from them.
std::vector<std::string_view> SplitInput(std::string_view input, std::string_view separator);

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace tarvik::fuzz
