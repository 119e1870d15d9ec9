#include "util/core/allowed_cores.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace tarvik {

namespace fs = std::filesystem;

// Named, not anonymous: its helpers share a unity batch with other files' own.
namespace allowed_cores_detail {

std::optional<long long> WholeNumber(std::string_view aText) {
  long long v = 0;
  const char* end = aText.data() + aText.size();
  const auto [ptr, ec] = std::from_chars(aText.data(), end, v);
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return v;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

std::optional<std::string> FirstLine(const fs::path& aFile) {
  std::ifstream in(aFile);
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  return line;
}

std::vector<std::string_view> Words(std::string_view aLine, char aSep) {
  std::vector<std::string_view> w;
  size_t start = 0;
  for (;;) {
    const size_t at = aLine.find(aSep, start);
    w.push_back(aLine.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return w;
    start = at + 1;
  }
}

bool HasWord(std::string_view aList, std::string_view aWord) {
  const std::vector<std::string_view> words = Words(aList, ',');
  return std::find(words.begin(), words.end(), aWord) != words.end();
}

// The kernel writes a space, a tab, a line end or a backslash of a mount's paths as three octal digits after a
// backslash.
std::string Unescaped(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    const auto octal = [&](size_t k, char aMax) { return k < s.size() && s[k] >= '0' && s[k] <= aMax; };
    if (s[i] == '\\' && octal(i + 1, '3') && octal(i + 2, '7') && octal(i + 3, '7')) {
      out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

struct TCgroupMount {
  std::string Root, MountPoint;  // the hierarchy's folder seen at the mount point, and the mount point
};

// The mounts of cgroup v2 (aV2) or of the v1 hierarchy holding the cpu controller, from mountinfo's lines:
// "ID PARENT MAJ:MIN ROOT MOUNT_POINT OPTIONS [OPTIONAL...] - FSTYPE SOURCE SUPER_OPTIONS".
std::optional<TCgroupMount> CgroupMount(const fs::path& aMountInfo, bool aV2) {
  std::ifstream in(aMountInfo);
  std::string line;
  while (std::getline(in, line)) {
    const size_t dash = line.find(" - ");
    if (dash == std::string::npos) continue;
    const std::vector<std::string_view> before = Words(std::string_view(line).substr(0, dash), ' ');
    const std::vector<std::string_view> after = Words(std::string_view(line).substr(dash + 3), ' ');
    if (before.size() < 5 || after.size() < 3) continue;
    const bool fits = aV2 ? after[0] == "cgroup2" : after[0] == "cgroup" && HasWord(Trimmed(after[2]), "cpu");
    if (fits) return TCgroupMount{Unescaped(before[3]), Unescaped(before[4])};
  }
  return std::nullopt;
}

// The folder of the group named aGroupPath in the hierarchy mounted at aMount, under aRoot. A group outside the
// mount's root (a container that sees only its own part of the hierarchy, mounted at its top) is the mount point.
fs::path GroupFolder(const fs::path& aRoot, const TCgroupMount& aMount, const std::string& aGroupPath) {
  std::string rel;
  const std::string& root = aMount.Root;
  if (root == "/")
    rel = aGroupPath;
  else if (aGroupPath.compare(0, root.size(), root) == 0 &&
           (aGroupPath.size() == root.size() || aGroupPath[root.size()] == '/'))
    rel = aGroupPath.substr(root.size());
  fs::path folder = aRoot / fs::path(aMount.MountPoint).relative_path();
  const fs::path r = fs::path(rel).relative_path();
  return r.empty() ? folder : folder / r;
}

// The quota of each level from aFolder up to aTop (both included) read by aQuotaAt; the lowest.
template <class F>
std::optional<int> LowestUpTo(fs::path aFolder, const fs::path& aTop, F aQuotaAt) {
  std::optional<int> lowest;
  for (int guard = 0; guard < 256; ++guard) {
    if (const std::optional<int> q = aQuotaAt(aFolder)) lowest = lowest ? std::min(*lowest, *q) : *q;
    if (aFolder == aTop || !aFolder.has_relative_path() || aFolder.parent_path() == aFolder) break;
    aFolder = aFolder.parent_path();
  }
  return lowest;
}

std::optional<int> Lowest(std::optional<int> a, std::optional<int> b) {
  if (a && b) return std::min(*a, *b);
  return a ? a : b;
}

int AffinityCores() {
#if defined(__linux__)
  // A mask as large as the kernel's: a fixed cpu_set_t holds 1024 CPUs, and the call fails on larger machines.
  for (int n = 1024; n <= (1 << 20); n *= 2) {
    cpu_set_t* set = CPU_ALLOC(n);
    if (set == nullptr) break;
    const size_t size = CPU_ALLOC_SIZE(n);
    CPU_ZERO_S(size, set);
    const int rc = sched_getaffinity(0, size, set);
    const int count = rc == 0 ? CPU_COUNT_S(size, set) : 0;
    CPU_FREE(set);
    if (rc == 0) return std::max(count, 1);
    if (errno != EINVAL) break;
  }
#endif
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace allowed_cores_detail

std::optional<int> CoresOfCfsQuota(long long aQuotaUs, long long aPeriodUs) {
  if (aQuotaUs <= 0 || aPeriodUs <= 0) return std::nullopt;
  const long long cores = aQuotaUs / aPeriodUs + (aQuotaUs % aPeriodUs != 0 ? 1 : 0);
  return static_cast<int>(std::clamp<long long>(cores, 1, std::numeric_limits<int>::max()));
}

std::optional<int> CoresOfCpuMax(std::string_view aCpuMax) {
  using namespace allowed_cores_detail;
  const std::vector<std::string_view> w = Words(Trimmed(aCpuMax), ' ');
  if (w.empty() || w.size() > 2) return std::nullopt;
  const std::optional<long long> quota = WholeNumber(w[0]);
  // The period is 100 ms unless written.
  const std::optional<long long> period = w.size() == 2 ? WholeNumber(w[1]) : std::optional<long long>(100000);
  if (!quota || !period) return std::nullopt;
  return CoresOfCfsQuota(*quota, *period);
}

std::optional<int> CgroupCoreLimit(const fs::path& aRoot) {
  using namespace allowed_cores_detail;
  std::ifstream in(aRoot / "proc/self/cgroup");
  const fs::path mountInfo = aRoot / "proc/self/mountinfo";
  std::optional<int> limit;
  std::string line;
  // Lines "ID:CONTROLLERS:PATH": ID 0 with no controllers is the v2 group, a v1 line lists its controllers.
  while (std::getline(in, line)) {
    const size_t a = line.find(':');
    const size_t b = a == std::string::npos ? a : line.find(':', a + 1);
    if (b == std::string::npos) continue;
    const std::string_view controllers = std::string_view(line).substr(a + 1, b - a - 1);
    const std::string path(Trimmed(std::string_view(line).substr(b + 1)));
    const bool v2 = line.compare(0, a, "0") == 0 && controllers.empty();
    if (!v2 && !HasWord(controllers, "cpu")) continue;
    const std::optional<TCgroupMount> mount = CgroupMount(mountInfo, v2);
    if (!mount) continue;
    const fs::path top = aRoot / fs::path(mount->MountPoint).relative_path();
    const fs::path folder = GroupFolder(aRoot, *mount, path);
    if (v2) {
      limit = Lowest(limit, LowestUpTo(folder, top, [](const fs::path& f) -> std::optional<int> {
                       const std::optional<std::string> text = FirstLine(f / "cpu.max");
                       return text ? CoresOfCpuMax(*text) : std::nullopt;
                     }));
    } else {
      limit = Lowest(limit, LowestUpTo(folder, top, [](const fs::path& f) -> std::optional<int> {
                       const std::optional<std::string> quota = FirstLine(f / "cpu.cfs_quota_us");
                       const std::optional<std::string> period = FirstLine(f / "cpu.cfs_period_us");
                       if (!quota || !period) return std::nullopt;
                       const std::optional<long long> q = WholeNumber(Trimmed(*quota));
                       const std::optional<long long> p = WholeNumber(Trimmed(*period));
                       return q && p ? CoresOfCfsQuota(*q, *p) : std::nullopt;
                     }));
    }
  }
  return limit;
}

int AllowedCores() {
  const int cores = allowed_cores_detail::AffinityCores();
  const std::optional<int> quota = CgroupCoreLimit();
  return std::max(1, quota ? std::min(cores, *quota) : cores);
}

int PoolThreads(int aAsked) {
  const int cores = AllowedCores();
  return aAsked <= 0 ? cores : std::min(aAsked, cores);
}

}  // namespace tarvik
