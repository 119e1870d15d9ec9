// The leak check at a program's exit, met with a dynamic TLS block (that of a library loaded with dlopen) at each
// place a chunk can take in a page: a child process touches the library's thread-local block and ends, its leak check
// runs, and the parent moves the next block one heap chunk further. The check must pass everywhere; it crashed, and
// reported nothing, where the block started 16 bytes into a page (cmake/sanitizer_defaults.cpp says why).
// Usage: leak_check_dynamic_tls LIBRARY.so
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char* argv[]) {
  if (argc != 2) return 2;
  void* lib = dlopen(argv[1], RTLD_NOW);
  if (lib == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  auto touch = reinterpret_cast<char* (*)()>(dlsym(lib, "TarvikTouchDynamicTls"));
  if (touch == nullptr) return 2;
  // The block and its chunk header take 48 bytes: one chunk in 256 starts on a page (256 * 48 is a multiple of
  // 4096), so twice as many steps pass that place at least once, whatever the order the allocator hands chunks out.
  constexpr int kSteps = 2 * 256;
  std::vector<void*> shift;
  shift.reserve(kSteps);
  int failedAt = -1;
  for (int i = 0; i < kSteps && failedAt < 0; ++i) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
      touch();
      std::exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return 2;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failedAt = i;
    // Of the block's size, so that the next block lands one chunk further.
    shift.push_back(std::malloc(32));
  }
  for (void* p : shift) std::free(p);
  if (failedAt >= 0) {
    std::printf("the leak check failed with the block %d chunks further\n", failedAt);
    return 1;
  }
  std::printf("leak check passed at every place\n");
  return 0;
}
