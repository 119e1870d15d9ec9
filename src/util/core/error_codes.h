#pragma once
// Every error, warning and notice code of the system. The numbers and names are part of the stored file format:
// they are listed once, in error_codes.def, as TARVIK_ERROR_CODE(name, number) in increasing order.
#include <cstdint>

namespace tarvik {

enum TErrorCode : uint16_t {
#define TARVIK_ERROR_CODE(name, number) name = number,
#include "util/core/error_codes.def"
#undef TARVIK_ERROR_CODE
};

}  // namespace tarvik
