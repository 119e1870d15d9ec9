#pragma once
// What a save wrote, compared with what an earlier save wrote: a file's bytes, and the lines that differ, each with
// the stored variable it belongs to, so that a round-trip test names what changed.
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace tarvik_testing {

inline std::string SavedFileText(const std::string& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of aSecond that differ from aFirst's, each with its number and the stored variable it belongs to
// (empty when both are the same).
inline std::string LinesThatDiffer(const std::string& aFirst, const std::string& aSecond) {
  std::istringstream a(aFirst), b(aSecond);
  std::string la, lb, out, variable;
  for (int n = 1;; ++n) {
    const bool inA = static_cast<bool>(std::getline(a, la)), inB = static_cast<bool>(std::getline(b, lb));
    if (!inA && !inB) break;
    if (!inA) la = "<none>";
    if (!inB) lb = "<none>";
    if (la.find("VarSimul_") != std::string::npos) variable = la.substr(la.find("VarSimul_"));
    if (la != lb) out += std::to_string(n) + " (" + variable + "): " + la + " -> " + lb + "\n";
  }
  return out;
}

}  // namespace tarvik_testing
