#pragma once
// How many threads the process can run at once. A process may be held to fewer CPUs than the machine has: by its
// affinity mask (taskset, a job scheduler's pinning) or by the CPU quota of its control group (a container, a CI
// job given 2 CPUs). A pool sized on the machine's cores then asks for threads that only wait their turn, and the
// thread library refuses them with a warning on stderr, mixed into a command's output. Every pool sized "one
// thread a core" takes its count from here, and no pool is given more threads than this.
#include <filesystem>
#include <optional>
#include <string_view>

namespace tarvik {

// The CPUs of the calling thread's affinity mask, lowered to the CPU quota of the process's control groups (cgroup
// v2 cpu.max, v1 cpu.cfs_quota_us over cpu.cfs_period_us, at its own level and every level above; a quota of 1.5
// CPU allows 2 threads); at least 1.
int AllowedCores();

// The threads a pool asked for aAsked threads runs on: aAsked <= 0 asks one a core allowed, any other count is
// limited to the cores allowed (beyond them a thread adds no speed, only the memory of its own copy of the work).
int PoolThreads(int aAsked);

// The cores a cgroup v2 cpu.max text allows ("QUOTA PERIOD" in microseconds: QUOTA / PERIOD rounded up); nullopt
// for no limit ("max PERIOD") or a text that is no quota.
std::optional<int> CoresOfCpuMax(std::string_view aCpuMax);

// The cores a cgroup v1 quota allows (cpu.cfs_quota_us over cpu.cfs_period_us, rounded up); nullopt for no limit
// (a quota of -1) or a period that is not positive.
std::optional<int> CoresOfCfsQuota(long long aQuotaUs, long long aPeriodUs);

// The lowest CPU quota over the process's control groups, as found under aRoot (the running system's "/"; a test
// gives a tree of its own): aRoot/proc/self/cgroup names the groups, aRoot/proc/self/mountinfo where their
// hierarchies are mounted (read under aRoot too). nullopt when no quota limits the process.
std::optional<int> CgroupCoreLimit(const std::filesystem::path& aRoot = "/");

}  // namespace tarvik
