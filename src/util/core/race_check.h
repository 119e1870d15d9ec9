#pragma once
// The race detector told of a hand-over it cannot see. The packaged oneTBB is not built with ThreadSanitizer, so
// under it the start of a task, and the end that the spawning thread waits for, order nothing: whatever the spawning
// thread wrote before the task started looks raced by the task, and the task's last accesses by the thread that
// waited for it. A thread hands over with HandOver(token) and the other takes over with TakeOver(token) (the same
// token, any address both know); the order is real, made by the pool, and these only let the checker see it. Outside
// the ThreadSanitizer build they are nothing.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* aAddr);
extern "C" void __tsan_release(void* aAddr);
#endif

namespace tarvik::race_check {

inline void HandOver([[maybe_unused]] const void* aToken) {
#if defined(__SANITIZE_THREAD__)
  __tsan_release(const_cast<void*>(aToken));
#endif
}

inline void TakeOver([[maybe_unused]] const void* aToken) {
#if defined(__SANITIZE_THREAD__)
  __tsan_acquire(const_cast<void*>(aToken));
#endif
}

// The hand-over at the start of pool tasks, at one address for the whole program: a task must take it over before it
// reads anything of its own, its captures included (they were written by the thread that made the task), so the
// token cannot be one the task finds through a capture. One address for every such start only orders a little more
// than each start needs.
inline const char kTaskStart = 0;

inline void HandOverToTasks() { HandOver(&kTaskStart); }

inline void TakeOverInTask() { TakeOver(&kTaskStart); }

}  // namespace tarvik::race_check
