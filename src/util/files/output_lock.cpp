#include "util/files/output_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace tarvik {

namespace {

namespace fs = std::filesystem;

// The process id a lock file holds ("" when it holds none): the holder writes its own.
std::string HolderOf(int aFd) {
  char buf[32] = {};
  const ssize_t n = ::pread(aFd, buf, sizeof buf - 1, 0);
  if (n <= 0) return {};
  std::string id;
  for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i) id += buf[i];
  return id;
}

// An exclusive lock without waiting for its holder; a lock held for a moment only (the sweep of stale lock files
// tries each one) is tried again a few times first. False with errno set.
bool LockNow(int aFd) {
  for (int attempt = 0;; ++attempt) {
    if (::flock(aFd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || attempt >= 4) return false;
    ::usleep(20000);
  }
}

// The outputs this process holds until it ends.
struct THeldOutputs {
  std::mutex Lock;
  std::vector<std::unique_ptr<TOutputLock>> Items;
};
THeldOutputs& HeldOutputs() {
  static THeldOutputs held;
  return held;
}

}  // namespace

bool HoldOutputUntilExit(const std::string& aPath, bool aFolder, std::string& bError) {
  bError.clear();
  THeldOutputs& held = HeldOutputs();
  std::lock_guard<std::mutex> guard(held.Lock);
  const std::string path = fs::absolute(fs::path(aPath)).lexically_normal().string();
  for (const auto& l : held.Items)
    if (l->Path() == path) return true;
  std::error_code ec;
  if (!aFolder && fs::exists(path, ec) && !fs::is_regular_file(path, ec)) return true;
  auto lock = std::make_unique<TOutputLock>();
  if (!lock->Take(path, aFolder, bError)) return false;
  held.Items.push_back(std::move(lock));
  return true;
}

void ReleaseHeldOutputs() {
  THeldOutputs& held = HeldOutputs();
  std::lock_guard<std::mutex> guard(held.Lock);
  held.Items.clear();
}

constexpr std::string_view kLockSuffix = ".tarvik-lock";

std::string OutputLockFileName(std::string_view aFileName) {
  return "." + std::string(aFileName) + std::string(kLockSuffix);
}

bool IsOutputLockFileName(std::string_view aName) {
  return aName.size() > kLockSuffix.size() + 1 && aName.front() == '.' && aName.ends_with(kLockSuffix);
}

TOutputLock::~TOutputLock() { Release(); }

bool TOutputLock::Take(const std::string& aPath, bool aFolder, std::string& bError) {
  Release();
  bError.clear();
  const fs::path out = fs::absolute(fs::path(aPath)).lexically_normal();
  if (aFolder) {
    const int fd = ::open(out.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      bError = "the folder " + out.string() + " cannot be opened: " + std::strerror(errno);
      return false;
    }
    if (!LockNow(fd) && errno == EWOULDBLOCK) {
      ::close(fd);
      bError = "the folder " + out.string() +
               " is being filled by another run: give another folder, or run again once that run has ended";
      return false;
    }
    fFd = fd;
    fPath = out.string();
    return true;
  }
  const fs::path lock = out.parent_path() / OutputLockFileName(out.filename().string());
  // A holder that ends removes its lock file while it still holds it: a file opened just before is then locked in
  // vain (it has no name any more), and a new one is made.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      bError = "cannot make the lock file " + lock.string() + " of " + out.string() + ": " + std::strerror(errno);
      return false;
    }
    if (!LockNow(fd)) {
      if (errno == EWOULDBLOCK) {
        const std::string holder = HolderOf(fd);
        ::close(fd);
        bError = out.string() + " is being written by another run" +
                 (holder.empty() ? std::string() : " (process " + holder + ")") +
                 ": write another file, or run again once that run has ended";
        return false;
      }
      // A file system without locks: the output is written as it would be without this hold.
      ::close(fd);
      fPath = out.string();
      return true;
    }
    struct stat held {}, named {};
    if (::fstat(fd, &held) != 0 || ::lstat(lock.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
        held.st_dev != named.st_dev) {
      ::close(fd);
      continue;
    }
    const std::string id = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, id.data(), id.size(), 0);
    fFd = fd;
    fPath = out.string();
    fLockFile = lock.string();
    return true;
  }
  bError = "cannot lock " + out.string() + ": its lock file " + lock.string() + " keeps changing";
  return false;
}

void TOutputLock::Release() {
  if (fFd >= 0) {
    // Removed while still held, so that no other run takes a lock on a file about to go.
    if (!fLockFile.empty()) ::unlink(fLockFile.c_str());
    ::close(fFd);
  }
  fFd = -1;
  fPath.clear();
  fLockFile.clear();
}

}  // namespace tarvik
