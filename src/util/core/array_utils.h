#pragma once
// Small generic utilities on arrays, program paths and plain values.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/core/log.h"
#include "util/text/string_utils.h"

namespace tarvik {

class TArrayUtil {
 public:
  TArrayUtil() = delete;

  // Whether an element equals the value (with the comparer when given); index receives the first such element's
  // index, -1 when none.
  template <class TValue, class TEqual = std::equal_to<TValue>>
  static bool Contains(const std::vector<TValue>& values, const TValue& value, int* index = nullptr,
                       TEqual equal = TEqual()) {
    for (size_t i = 0; i < values.size(); ++i) {
      if (equal(values[i], value)) {
        if (index) *index = static_cast<int>(i);
        return true;
      }
    }
    if (index) *index = -1;
    return false;
  }
  static bool Contains(const std::vector<std::string>& values, std::string_view value, int* index = nullptr) {
    return Contains(values, std::string(value), index);
  }

  // Inserts the value at the index (0 .. length; the length appends) and returns the former length. An index
  // outside that range leaves the array unchanged, logs "Dynamic array insertion, index out of bounds : <index>"
  // and returns -1: a wrong index is a fault of the caller, told in the log and answered as a value, not an
  // exception that would end whatever computation asked.
  template <class TValue>
  static int Insert(std::vector<TValue>& values, const TValue& value, int index) {
    const int length = static_cast<int>(values.size());
    if (index < 0 || index > length) {
      WriteLogMsg("Dynamic array insertion, index out of bounds : " + std::to_string(index), "TArrayUtil", "Insert",
                  ltErr);
      return -1;
    }
    values.insert(values.begin() + index, value);
    return length;
  }

  // count entries filled, from entry 0 on, with the elements at positions first .. first + count - 1 (position 1
  // is entry 0) in their order; positions below 1 or past the last element supply nothing, and the entries left
  // over at the end stay 0 (first 0, count 2 of [10, 20, ...] gives [10, 0]). The positions are counted in 64
  // bits, so that no first and count wrap around into other elements (where a 32-bit sum would overflow).
  static std::vector<double> CopyRange(const double* values, size_t size, int first, int count) {
    std::vector<double> out(count > 0 ? static_cast<size_t>(count) : 0, 0.0);
    size_t filled = 0;
    for (int64_t k = 0; k < static_cast<int64_t>(out.size()); ++k) {
      const int64_t pos = static_cast<int64_t>(first) + k;
      if (pos >= 1 && pos <= static_cast<int64_t>(size)) out[filled++] = values[pos - 1];
    }
    return out;
  }
  static std::vector<double> CopyRange(const std::vector<double>& values, int first, int count) {
    return CopyRange(values.data(), values.size(), first, count);
  }
};

class TDynArrayUtil {
 public:
  TDynArrayUtil() = delete;
  // The sum in element order, accumulated in the element's precision.
  static float ArraySum(const std::vector<float>& values) {
    float sum = 0;
    for (float v : values) sum += v;
    return sum;
  }
  static double ArraySum(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return sum;
  }
};

class TPathEx {
 public:
  TPathEx() = delete;
  // Whether the path, in lower case, contains the value of the environment variable "ProgramFiles" in lower
  // case. An absent or empty variable matches nothing.
  static bool IsUnderProgramFiles(std::string_view path) { return ContainsEnvFolder(path, "ProgramFiles"); }
  static bool IsUnderProgramFilesX86(std::string_view path) { return ContainsEnvFolder(path, "ProgramFiles(x86)"); }

 private:
  static bool ContainsEnvFolder(std::string_view path, const char* variable) {
    const char* folder = std::getenv(variable);
    if (!folder || !*folder) return false;
    return LowerCaseStr(path).find(LowerCaseStr(folder)) != std::string::npos;
  }
};

// The bytes 0 .. lastIndex as decimal numbers joined by the separator ("1;20;255").
inline std::string ByteArrayToStr(const std::vector<uint8_t>& bytes, int lastIndex, std::string_view separ) {
  std::string out;
  for (int i = 0; i <= lastIndex && i < static_cast<int>(bytes.size()); ++i) {
    if (i > 0) out += separ;
    out += std::to_string(bytes[static_cast<size_t>(i)]);
  }
  return out;
}

inline void SwapSmallInt(int16_t& a, int16_t& b) { std::swap(a, b); }
inline void SwapByte(uint8_t& a, uint8_t& b) { std::swap(a, b); }
inline void SwapDouble(double& a, double& b) { std::swap(a, b); }

}  // namespace tarvik
