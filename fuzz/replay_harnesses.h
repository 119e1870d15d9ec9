#pragma once
// The replay program holds every harness: each one's entry point is renamed at compilation (its
// LLVMFuzzerTestOneInput becomes TarvikFuzzOne_<name>) and listed here under its name.
#include <cstddef>
#include <cstdint>

struct TReplayHarness {
  const char* Name;
  int (*TestOneInput)(const uint8_t* data, size_t size);
};

extern const TReplayHarness kReplayHarnesses[];
extern const size_t kReplayHarnessCount;
