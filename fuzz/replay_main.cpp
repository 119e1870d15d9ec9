// Runs a fuzz harness on saved inputs without libFuzzer: `fuzz_replay HARNESS PATH...` reads every file named, and
// every file of every folder named, each once. A crash or a sanitizer report ends the run with a failure as it
// would under the fuzzer; the input being read is printed first so that the failing file is known.
#include <algorithm>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "replay_harnesses.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using TTestOneInput = int (*)(const uint8_t*, size_t);

bool RunOne(TTestOneInput harness, const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::fprintf(stderr, "%s (%zu bytes)\n", path.c_str(), bytes.size());
  std::fflush(stderr);
  // A copy of exactly the input's size, so that the sanitizer sees a read past its end.
  std::vector<uint8_t> data(bytes.begin(), bytes.end());
  harness(data.empty() ? nullptr : data.data(), data.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  TTestOneInput harness = nullptr;
  for (size_t k = 0; argc > 1 && k < kReplayHarnessCount; ++k)
    if (std::strcmp(argv[1], kReplayHarnesses[k].Name) == 0) harness = kReplayHarnesses[k].TestOneInput;
  if (harness == nullptr) {
    std::fprintf(stderr, "usage: %s HARNESS PATH...\nharnesses:", argv[0]);
    for (size_t k = 0; k < kReplayHarnessCount; ++k) std::fprintf(stderr, " %s", kReplayHarnesses[k].Name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  LLVMFuzzerInitialize(&argc, &argv);
  int count = 0;
  bool ok = true;
  for (int i = 2; i < argc; ++i) {
    std::filesystem::path p(argv[i]);
    if (std::filesystem::is_directory(p)) {
      std::vector<std::filesystem::path> files;
      for (const auto& e : std::filesystem::directory_iterator(p))
        if (e.is_regular_file()) files.push_back(e.path());
      std::sort(files.begin(), files.end());
      for (const auto& f : files) ok = RunOne(harness, f) && ok, ++count;
    } else {
      ok = RunOne(harness, p) && ok;
      ++count;
    }
  }
  if (count == 0) {
    std::fprintf(stderr, "no input given\n");
    return 1;
  }
  std::fprintf(stderr, "%d inputs read\n", count);
  return ok ? 0 : 1;
}
