// The line stream under every reader of text files: lines in each encoding, with and without a line limit, fields
// and their escapes, fixed-width records and record ends, the look-ahead reads, binary values. The first byte picks
// the way of reading, the rest is the file.
#include <string>
#include <vector>

#include "harness_common.h"
#include "util/files/dos_str.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  auto s = TDOSStr::FromBytes(std::string(fuzz::AsText(data + 1, size - 1)));
  s->NByteMax = (mode & 0x08) ? 16 : 0;
  std::string line, a, b;
  // Every way below consumes at least one byte per round or stops: a bound on the rounds catches one that does not.
  const size_t bound = 4 * size + 16;
  size_t rounds = 0;
  switch (mode & 0x07) {
    case 0:
      while (s->ReadLine(line, 0, kStripSpacesSlashSemicolon))
        if (++rounds > bound) __builtin_trap();
      break;
    case 1:
      while (!s->EndFile()) {
        s->ReadNextLn();
        s->ReadLn();
        if (++rounds > bound) __builtin_trap();
      }
      break;
    case 2:
      while (!s->EndFile()) {
        s->ReadFieldSafe(static_cast<char>((mode >> 4) ? ';' : 0), 200);
        if (++rounds > bound) __builtin_trap();
      }
      break;
    case 3:
      while (!s->EndFile()) {
        s->ReadFieldPair(a, b, ';', 100);
        if (++rounds > bound) __builtin_trap();
      }
      break;
    case 4:
      while (s->ReadLine(line, 1 + (mode >> 4)))
        if (++rounds > bound) __builtin_trap();
      break;
    case 5:
      while (!s->EndFile()) {
        s->ReadLineUpToCLn();
        s->ReadNextLns(3);
        if (++rounds > bound) __builtin_trap();
      }
      break;
    case 6: {
      std::vector<double> values;
      while (!s->EndFile()) {
        s->FormatDble = (mode & 0x10) != 0;
        s->ReadReal();
        s->ReadInteger();
        s->ReadRealDynArray(values, mode >> 5);
        s->ReadCharsUpToNull();
        if (++rounds > bound) __builtin_trap();
      }
      break;
    }
    default:
      while (!s->EndFile()) {
        s->ReadUpToCLN(64);
        s->ReadTest(8);
        s->ReadField(',', 40);
        if (++rounds > bound) __builtin_trap();
      }
      break;
  }
  return 0;
}
