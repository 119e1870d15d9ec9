// The address sanitizer's defaults for every program of the build (each executable compiles this file; outside the
// address sanitizer it is empty). Options given in ASAN_OPTIONS still win over them.
//
// intercept_tls_get_addr=0: the run-time's record of a thread's dynamic TLS blocks (those of libraries loaded with
// dlopen, such as the LLVM of Mesa's software OpenGL behind the 3D view) takes each block's bounds from a header that
// older C libraries put before a block starting 16 bytes into a page. The C library here allocates those blocks with
// malloc, so such a block has the sanitizer's own chunk header there: read as a start a few kilobytes above zero and
// a size of a hundred gigabytes. At the program's exit the leak checker then scans that range from its
// thread-stopping step and dies in it ("Tracer caught signal 11 ... LeakSanitizer has encountered a fatal error"),
// reporting nothing. Where a block lands follows every allocation made before it (the home folder's files, the
// fonts, the environment), so one machine met it at every run of a window and another never. Without the record the
// blocks are still checked: they are heap blocks, reached from the vector of blocks in the thread's static TLS,
// which the checker scans.
#if defined(__SANITIZE_ADDRESS__)
#define TARVIK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVIK_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef TARVIK_ADDRESS_SANITIZER
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
#endif
#undef TARVIK_ADDRESS_SANITIZER
