// The positional records of points and polygons in older files: first byte bits 0-1 the kind (0 a 2D polygon, 1 a
// 3D polygon, 2 a 3D point), bit 2 eight-byte reals; then the record's bytes. A record refused leaves the object
// as it was; one read gives the count it announced.
#include <cstring>

#include "geometry/polygons.h"
#include "harness_common.h"
#include "util/files/dos_str.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // A stream that opens with the UTF-8 mark takes it for a text file's and starts after it: the count announced is
  // then not the first two bytes. Such bytes open no record of an older file (a text header comes first).
  if (size >= 4 && std::memcmp(data + 1, "\xEF\xBB\xBF", 3) == 0) return 0;
  auto s = TDOSStr::FromString(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  s->FormatDble = (data[0] & 4) != 0;
  int16_t announced = 0;
  if (size >= 3) std::memcpy(&announced, data + 1, 2);
  switch (data[0] & 3) {
    case 0: {
      TPoly2D p;
      p.AddXY(7, 8);
      if (p.Read(*s).IsEmpty()) {
        if (p.Count() != announced) __builtin_trap();
        p.Surface(true);
        (void)p.DisplayStr(1);
      } else if (p.Count() != 1 || p.P(1)->X != 7) {
        __builtin_trap();
      }
      break;
    }
    case 1: {
      TPoly3D p;
      p.AddXYZ(7, 8, 9);
      if (p.Read(*s).IsEmpty()) {
        if (p.Count() != announced) __builtin_trap();
      } else if (p.Count() != 1 || p.P(1)->Z != 9) {
        __builtin_trap();
      }
      break;
    }
    default: {
      TPoint3D p(7, 8, 9);
      if (!p.Read(*s).IsEmpty() && !(p.X == 7 && p.Y == 8 && p.Z == 9)) __builtin_trap();
      break;
    }
  }
  return 0;
}
