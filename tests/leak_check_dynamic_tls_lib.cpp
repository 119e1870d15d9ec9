// A library with a thread-local block of its own, for leak_check_dynamic_tls: loaded with dlopen and read through
// the general-dynamic model, its block is allocated on the heap at the thread's first touch.
__attribute__((tls_model("global-dynamic"))) thread_local char gTarvikDynamicTls[32];

extern "C" __attribute__((visibility("default"))) char* TarvikTouchDynamicTls() {
  gTarvikDynamicTls[0] = 1;
  return gTarvikDynamicTls;
}
