#pragma once
// Loops run side by side on a number of threads: the calling thread and the others of a oneTBB arena (threads the
// process keeps, no new thread per call). The loops hand their work over among themselves through their own locks
// (a queue under a mutex), which the thread checker sees; the pool's own hand-over of each task is told to it
// (util/core/race_check.h), so the checked build runs the pool as the program does.
#include <cstddef>
#include <functional>

namespace tarvik {

// aOthers on aThreads - 1 threads and aCaller on the calling thread, at once; returns when every loop has ended.
// aThreads is limited to the cores the process may run on (util/core/allowed_cores.h): the loops share out their
// work, so fewer of them do the same work. A loop of the others that finds no thread free (a machine busy with
// other work) is run by the calling thread once its own loop ends, so every loop runs and the call always returns.
void RunSideBySide(int aThreads, const std::function<void()>& aOthers, const std::function<void()>& aCaller);

// aWork(0 .. aCount - 1), each once: in order on the calling thread for one thread, else taken one by one from a
// queue by aThreads threads side by side (a thread that is free takes the next piece, so none waits while others
// finish long pieces).
void RunPiecesSideBySide(int aThreads, size_t aCount, const std::function<void(size_t)>& aWork);

}  // namespace tarvik
