// The cores a process may run on: the CPU quotas of cgroup v1 and v2 as their files write them, the quota found in
// a tree of control-group files laid out as the kernel shows them (the process's own group, those above it, a
// container seeing its own part of the hierarchy), and the affinity mask of a thread held to one or two CPUs.
#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "util/core/allowed_cores.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

TEST(AllowedCores, QuotasAsTheirFilesWriteThem) {
  struct Case {
    const char* CpuMax;
    std::optional<int> Cores;
  } const v2[] = {
      {"max 100000\n", std::nullopt}, {"200000 100000\n", 2}, {"150000 100000", 2},  // 1.5 CPU: two threads
      {"50000 100000", 1},            {"400000 200000", 2},   {"300000", 3},        // the period of 100 ms unwritten
      {"", std::nullopt},             {"abc 100000", std::nullopt},                 {"200000 0", std::nullopt},
      {"-1 100000", std::nullopt},
  };
  for (const Case& c : v2) EXPECT_EQ(CoresOfCpuMax(c.CpuMax), c.Cores) << "'" << c.CpuMax << "'";
  EXPECT_EQ(CoresOfCfsQuota(-1, 100000), std::nullopt);
  EXPECT_EQ(CoresOfCfsQuota(250000, 100000), 3);
  EXPECT_EQ(CoresOfCfsQuota(100000, 100000), 1);
  EXPECT_EQ(CoresOfCfsQuota(100000, 0), std::nullopt);
}

// A tree of the kernel's files under a folder of the test's own: /proc/self/cgroup, /proc/self/mountinfo and the
// groups' files below their mount points.
TEST(AllowedCores, QuotaOfTheControlGroups) {
  const char* kV2Mount = "30 23 0:26 / /sys/fs/cgroup rw,nosuid shared:4 - cgroup2 cgroup2 rw,nsdelegate\n";
  struct Case {
    const char* Name;
    const char* Groups;
    std::string Mounts;
    std::map<std::string, std::string> Files;
    std::optional<int> Cores;
  } const cases[] = {
      {"v2, a container's quota at its top", "0::/\n", kV2Mount, {{"sys/fs/cgroup/cpu.max", "200000 100000\n"}}, 2},
      {"v2, the quota of the group above", "0::/ci.slice/job-7\n", kV2Mount,
       {{"sys/fs/cgroup/ci.slice/cpu.max", "150000 100000\n"}, {"sys/fs/cgroup/ci.slice/job-7/cpu.max", "max 100000\n"}},
       2},
      {"v2, the lower of two levels", "0::/a/b\n", kV2Mount,
       {{"sys/fs/cgroup/a/cpu.max", "800000 100000\n"}, {"sys/fs/cgroup/a/b/cpu.max", "300000 100000\n"}}, 3},
      {"v2, no quota", "0::/user.slice\n", kV2Mount, {{"sys/fs/cgroup/user.slice/cpu.max", "max 100000\n"}},
       std::nullopt},
      {"v1 cpu and cpuacct, the group seen as the mount's root",
       "5:memory:/docker/ab12\n4:cpu,cpuacct:/docker/ab12\n0::/\n",
       "41 36 0:36 /docker/ab12 /sys/fs/cgroup/cpu,cpuacct rw - cgroup cgroup rw,cpu,cpuacct\n"
       "46 36 0:42 / /sys/fs/cgroup/unified rw - cgroup2 cgroup2 rw\n",
       {{"sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "300000\n"},
        {"sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n"}},
       3},
      {"v1 without quota, a cpuset hierarchy beside it", "3:cpuset:/\n1:cpu:/\n0::/\n",
       "39 36 0:35 / /sys/fs/cgroup/cpuset rw - cgroup cgroup rw,cpuset\n"
       "37 36 0:33 / /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu\n",
       {{"sys/fs/cgroup/cpu/cpu.cfs_quota_us", "-1\n"}, {"sys/fs/cgroup/cpu/cpu.cfs_period_us", "100000\n"},
        {"sys/fs/cgroup/cpuset/cpu.cfs_quota_us", "100000\n"}, {"sys/fs/cgroup/cpuset/cpu.cfs_period_us", "100000\n"}},
       std::nullopt},
      {"v1, a mount point with a space", "2:cpu:/job\n",
       "37 36 0:33 / /sys/fs/cgroup/my\\040cpu rw - cgroup cgroup rw,cpu\n",
       {{"sys/fs/cgroup/my cpu/job/cpu.cfs_quota_us", "50000\n"},
        {"sys/fs/cgroup/my cpu/job/cpu.cfs_period_us", "100000\n"}},
       1},
      {"no control group files", "", "", {}, std::nullopt},
  };
  const fs::path base = fs::path(testing::TempDir()) / ("allowed_cores_" + std::to_string(::getpid()));
  int n = 0;
  for (const Case& c : cases) {
    const fs::path root = base / std::to_string(++n);
    fs::remove_all(root);
    if (*c.Groups != 0 || !c.Mounts.empty()) {
      fs::create_directories(root / "proc/self");
      std::ofstream(root / "proc/self/cgroup") << c.Groups;
      std::ofstream(root / "proc/self/mountinfo") << c.Mounts;
    }
    for (const auto& [file, text] : c.Files) {
      fs::create_directories((root / file).parent_path());
      std::ofstream(root / file) << text;
    }
    EXPECT_EQ(CgroupCoreLimit(root), c.Cores) << c.Name;
  }
  fs::remove_all(base);
}

// A thread held to one CPU, then to two, of those the test may use: the count follows its mask (and the quota of
// the test's own group, if any), for a pool left open and for one asked more threads than that.
TEST(AllowedCores, ThreadHeldToOneOrTwoCpus) {
  cpu_set_t own;
  CPU_ZERO(&own);
  ASSERT_EQ(sched_getaffinity(0, sizeof own, &own), 0);
  std::vector<int> cpus;
  for (int i = 0; i < CPU_SETSIZE; ++i)
    if (CPU_ISSET(i, &own)) cpus.push_back(i);
  ASSERT_FALSE(cpus.empty());
  EXPECT_LE(AllowedCores(), static_cast<int>(cpus.size()));
  EXPECT_GE(AllowedCores(), 1);
  const int quota = CgroupCoreLimit().value_or(INT_MAX);
  for (const size_t held : {size_t{1}, size_t{2}}) {
    if (cpus.size() < held) continue;
    int cores = 0, open = 0, many = 0, one = 0;
    std::thread t([&] {
      cpu_set_t set;
      CPU_ZERO(&set);
      for (size_t k = 0; k < held; ++k) CPU_SET(cpus[k], &set);
      if (sched_setaffinity(0, sizeof set, &set) != 0) return;
      cores = AllowedCores();
      open = PoolThreads(0);
      many = PoolThreads(8);
      one = PoolThreads(1);
    });
    t.join();
    const int expected = std::min(static_cast<int>(held), quota);
    EXPECT_EQ(cores, expected) << held << " CPU";
    EXPECT_EQ(open, expected) << held << " CPU";
    EXPECT_EQ(many, expected) << held << " CPU";
    EXPECT_EQ(one, 1) << held << " CPU";
  }
}

}  // namespace
}  // namespace tarvik
