#include "util/files/zip_archive.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>

#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace fs = std::filesystem;

namespace {

// libzip, opened at the first archive read or written rather than linked: it brings the cryptographic library,
// and the two were loaded at every start of every program (about a millisecond) for the few commands and dialogs
// that use archives. Opened once, by the first thread that asks; never closed.
struct TZipLibrary {
  decltype(&::zip_close) close = nullptr;
  decltype(&::zip_dir_add) dir_add = nullptr;
  decltype(&::zip_discard) discard = nullptr;
  decltype(&::zip_error_fini) error_fini = nullptr;
  decltype(&::zip_error_init_with_code) error_init_with_code = nullptr;
  decltype(&::zip_error_strerror) error_strerror = nullptr;
  decltype(&::zip_fclose) fclose = nullptr;
  decltype(&::zip_file_add) file_add = nullptr;
  decltype(&::zip_file_get_external_attributes) file_get_external_attributes = nullptr;
  decltype(&::zip_fopen_index) fopen_index = nullptr;
  decltype(&::zip_fread) fread = nullptr;
  decltype(&::zip_get_name) get_name = nullptr;
  decltype(&::zip_get_num_entries) get_num_entries = nullptr;
  decltype(&::zip_open) open = nullptr;
  decltype(&::zip_set_file_compression) set_file_compression = nullptr;
  decltype(&::zip_source_file) source_file = nullptr;
  decltype(&::zip_source_free) source_free = nullptr;
  decltype(&::zip_stat_index) stat_index = nullptr;
  decltype(&::zip_stat_init) stat_init = nullptr;
  decltype(&::zip_strerror) strerror = nullptr;
  std::string Why;  // empty when every function was found
};

const TZipLibrary& Lib() {
  static const TZipLibrary lib = [] {
    TZipLibrary r;
    void* handle = dlopen(TARVIK_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* e = dlerror();
      r.Why = std::string("the archive library " TARVIK_LIBZIP_SONAME " cannot be loaded: ") + (e != nullptr ? e : "");
      return r;
    }
    std::string missing;
    // Each function by its name; the last one missing is named in the reason.
    const auto take = [&](auto& aFunction, const char* aName) {
      aFunction = reinterpret_cast<std::remove_reference_t<decltype(aFunction)>>(dlsym(handle, aName));
      if (aFunction == nullptr) missing = aName;
    };
    take(r.close, "zip_close");
    take(r.dir_add, "zip_dir_add");
    take(r.discard, "zip_discard");
    take(r.error_fini, "zip_error_fini");
    take(r.error_init_with_code, "zip_error_init_with_code");
    take(r.error_strerror, "zip_error_strerror");
    take(r.fclose, "zip_fclose");
    take(r.file_add, "zip_file_add");
    take(r.file_get_external_attributes, "zip_file_get_external_attributes");
    take(r.fopen_index, "zip_fopen_index");
    take(r.fread, "zip_fread");
    take(r.get_name, "zip_get_name");
    take(r.get_num_entries, "zip_get_num_entries");
    take(r.open, "zip_open");
    take(r.set_file_compression, "zip_set_file_compression");
    take(r.source_file, "zip_source_file");
    take(r.source_free, "zip_source_free");
    take(r.stat_index, "zip_stat_index");
    take(r.stat_init, "zip_stat_init");
    take(r.strerror, "zip_strerror");
    if (!missing.empty()) r.Why = std::string("the archive library " TARVIK_LIBZIP_SONAME " lacks ") + missing;
    return r;
  }();
  return lib;
}

// False with bError set when the library cannot be used.
bool LibReady(std::string& bError) {
  if (Lib().Why.empty()) return true;
  bError = Lib().Why;
  return false;
}

struct ZipCloser {
  void operator()(zip_t* z) const {
    if (z != nullptr) Lib().discard(z);
  }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

bool HasInvalidPathChars(std::string_view path) {
  for (char c : path)
    if (static_cast<unsigned char>(c) < 32 || std::string_view("<>|\"*?").find(c) != std::string_view::npos)
      return true;
  return false;
}

std::string ZipErrorText(zip_t* z) {
  const char* s = z != nullptr ? Lib().strerror(z) : nullptr;
  return s != nullptr ? std::string(s) : std::string("zip error");
}

std::string OpenErrorText(int code) {
  zip_error_t err;
  Lib().error_init_with_code(&err, code);
  std::string text = Lib().error_strerror(&err);
  Lib().error_fini(&err);
  return text;
}

// Creates the archive for writing (replacing an existing one only when it is closed).
ZipPtr CreateArchive(const std::string& archivePath, std::string& error) {
  int code = 0;
  zip_t* z = Lib().open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (z == nullptr) error = archivePath + ": " + OpenErrorText(code);
  return ZipPtr(z);
}

bool AddFolderEntry(zip_t* z, const std::string& name, std::string& error) {
  if (Lib().dir_add(z, name.c_str(), ZIP_FL_ENC_UTF_8) < 0) {
    error = ZipErrorText(z);
    return false;
  }
  return true;
}

bool AddFileEntry(zip_t* z, const std::string& name, const std::string& file, std::string& error) {
  zip_source_t* src = Lib().source_file(z, file.c_str(), 0, -1);
  if (src == nullptr) {
    error = file + ": " + ZipErrorText(z);
    return false;
  }
  const zip_int64_t index = Lib().file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) {
    Lib().source_free(src);
    error = file + ": " + ZipErrorText(z);
    return false;
  }
  Lib().set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
  return true;
}

bool CloseArchive(ZipPtr& z, const std::string& archivePath, std::string& error) {
  zip_t* raw = z.release();
  const bool empty = Lib().get_num_entries(raw, 0) == 0;
  if (Lib().close(raw) != 0) {
    error = ZipErrorText(raw);
    Lib().discard(raw);
    return false;
  }
  if (empty) {
    // The library writes no file for an archive without entries; an empty archive is still what was asked for:
    // its end-of-central-directory record alone (signature and 18 zero bytes).
    std::FILE* f = std::fopen(archivePath.c_str(), "wb");
    static constexpr unsigned char kEmptyZip[22] = {'P', 'K', 5, 6};
    const bool ok = f != nullptr && std::fwrite(kEmptyZip, 1, sizeof kEmptyZip, f) == sizeof kEmptyZip;
    if (f != nullptr && std::fclose(f) != 0) error = archivePath + ": " + std::strerror(errno);
    if (!ok || !error.empty()) {
      if (error.empty()) error = archivePath + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

// The path relative to the root folder with "/" separators; empty when the path is not under the root. The
// root is matched without regard to case, as the folders of a workspace are.
std::string RelativeToRoot(const std::string& root, const std::string& path) {
  std::string r = root;
  while (!r.empty() && (r.back() == '/' || r.back() == '\\')) r.pop_back();
  if (path.size() <= r.size() + 1 || !SameTextAscii(std::string_view(path).substr(0, r.size()), r)) return {};
  const char sep = path[r.size()];
  if (sep != '/' && sep != '\\') return {};
  std::string rel = path.substr(r.size() + 1);
  std::replace(rel.begin(), rel.end(), '\\', '/');
  while (!rel.empty() && rel.back() == '/') rel.pop_back();
  // A relative name that climbs out again is not under the root.
  if (rel.empty() || rel == ".." || rel.starts_with("../") || rel.find("/../") != std::string::npos ||
      rel.ends_with("/.."))
    return {};
  return rel;
}

// The entry name split into safe steps; false when it is absolute, names a drive or climbs with "..".
bool SafeEntrySteps(std::string name, std::vector<std::string>& steps) {
  steps.clear();
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.empty() || name.front() == '/') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string step = name.substr(start, end - start);
    if (step == "..") return false;
    if (!step.empty() && step != ".") steps.push_back(std::move(step));
    start = end + 1;
  }
  return !steps.empty();
}

bool IsLinkEntry(zip_t* z, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attr = 0;
  if (Lib().file_get_external_attributes(z, index, 0, &opsys, &attr) != 0) return false;
  if (opsys != ZIP_OPSYS_UNIX) return false;
  return ((attr >> 16) & S_IFMT) == S_IFLNK;
}

// Whether p lies inside root (both resolved through the links that exist).
bool InsideRoot(const fs::path& root, const fs::path& p) {
  std::error_code ec;
  const fs::path rp = fs::weakly_canonical(p, ec);
  if (ec) return false;
  auto it = rp.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++it)
    if (it == rp.end() || *it != *r) return false;
  return true;
}

}  // namespace

bool ZipDirectory(const std::string& archivePath, const std::string& folder, std::string& error,
                  const TZipProgressHandler& handler) {
  error.clear();
  if (!LibReady(error)) return false;
  if (HasInvalidPathChars(folder)) {
    error = T("DirectoryInvalidCharacters");
    return false;
  }
  std::error_code ec;
  if (!fs::is_directory(fs::path(folder), ec)) {
    error = T("DirectoryErrorMissing");
    return false;
  }
  std::vector<std::string> folders, files;
  for (auto it = fs::recursive_directory_iterator(fs::path(folder), ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::error_code ec2;
    const std::string rel = RelativeToRoot(folder, it->path().string());
    if (rel.empty()) continue;
    if (it->is_directory(ec2))
      folders.push_back(rel + "/");
    else if (it->is_regular_file(ec2))
      files.push_back(rel);
  }
  if (ec) {
    error = folder + ": " + ec.message();
    return false;
  }
  std::sort(folders.begin(), folders.end());
  std::sort(files.begin(), files.end());
  ZipPtr z = CreateArchive(archivePath, error);
  if (!z) return false;
  for (const std::string& f : folders)
    if (!AddFolderEntry(z.get(), f, error)) return false;
  const double n = static_cast<double>(std::max<size_t>(files.size(), 1));
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string full = (fs::path(folder) / files[i]).string();
    if (!AddFileEntry(z.get(), files[i], full, error)) return false;
    if (handler && handler(static_cast<double>(i + 1) / n, full)) {
      error = "cancelled";  // a cancelled archive is not a success: nothing is written
      return false;
    }
  }
  return CloseArchive(z, archivePath, error);
}

bool ZipFiles(const std::string& archivePath, const std::string& rootFolder, const std::vector<std::string>& paths,
              std::string& error, const TZipProgressHandler& handler) {
  error.clear();
  if (!LibReady(error)) return false;
  ZipPtr z = CreateArchive(archivePath, error);
  if (!z) return false;
  const double n = static_cast<double>(std::max<size_t>(paths.size(), 1));
  size_t done = 0;
  std::error_code ec;
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& p : paths) {
      const bool isDir = fs::is_directory(fs::path(p), ec);
      const bool isFile = !isDir && fs::is_regular_file(fs::path(p), ec);
      if (pass == 0 ? !isDir : !isFile) continue;
      const std::string rel = RelativeToRoot(rootFolder, p);
      if (rel.empty()) {
        WriteLogMsg("Not under " + rootFolder + ", left out: " + p, "Util.FileD", "ZipFiles", ltWarn);
      } else if (!(pass == 0 ? AddFolderEntry(z.get(), rel + "/", error) : AddFileEntry(z.get(), rel, p, error))) {
        return false;
      }
      ++done;
      if (handler && handler(static_cast<double>(done) / n, p)) {
      error = "cancelled";  // a cancelled archive is not a success: nothing is written
      return false;
    }
    }
  }
  return CloseArchive(z, archivePath, error);
}

bool ZipEntryNames(const std::string& archivePath, std::vector<std::string>& names, std::string& error) {
  names.clear();
  error.clear();
  if (!LibReady(error)) return false;
  int code = 0;
  ZipPtr z(Lib().open(archivePath.c_str(), ZIP_RDONLY, &code));
  if (!z) {
    error = archivePath + ": " + OpenErrorText(code);
    return false;
  }
  const zip_int64_t count = Lib().get_num_entries(z.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = Lib().get_name(z.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    names.emplace_back(name != nullptr ? name : "");
  }
  return true;
}

bool ExtractZip(const std::string& archivePath, const std::string& folder, std::string& error, bool overwrite,
                const TZipProgressHandler& handler, const TZipLimits& limits) {
  error.clear();
  if (!LibReady(error)) return false;
  int code = 0;
  ZipPtr z(Lib().open(archivePath.c_str(), ZIP_RDONLY, &code));
  if (!z) {
    error = archivePath + ": " + OpenErrorText(code);
    return false;
  }
  std::error_code ec;
  // The limits are checked on what the archive states before the target folder is even made.
  const zip_int64_t count = Lib().get_num_entries(z.get(), 0);
  if (count < 0 || static_cast<uint64_t>(count) > limits.MaxEntries) {
    error = archivePath + ": " + T("ZipTooLarge") + " (" + std::to_string(count) + " entries)";
    return false;
  }
  uint64_t stated = 0;
  bool allStated = true;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    Lib().stat_init(&st);
    if (Lib().stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) != 0)
      stated += std::min<uint64_t>(st.size, limits.MaxTotalBytes + 1);
    else
      allStated = false;
  }
  const uint64_t archiveBytes = fs::file_size(fs::path(archivePath), ec);
  const bool tooMuch = stated > limits.MaxTotalBytes;
  const bool tooPacked = stated > limits.RatioFloorBytes &&
                         static_cast<double>(stated) > limits.MaxRatio * static_cast<double>(ec ? 0 : archiveBytes);
  if (tooMuch || tooPacked) {
    error = archivePath + ": " + T("ZipTooLarge") + " (" + std::to_string(stated) + " bytes)";
    return false;
  }
  ec.clear();
  fs::create_directories(fs::path(folder), ec);
  const fs::path root = fs::canonical(fs::path(folder), ec);
  if (ec) {
    error = folder + ": " + ec.message();
    return false;
  }
  struct Entry {
    zip_uint64_t index;
    fs::path target;
    bool isDir;
  };
  std::vector<Entry> entries;
  // Every entry is checked before anything is written, so that a refused archive leaves no trace.
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* raw = Lib().get_name(z.get(), index, ZIP_FL_ENC_GUESS);
    const std::string name = raw != nullptr ? raw : "";
    std::vector<std::string> steps;
    if (!SafeEntrySteps(name, steps) || IsLinkEntry(z.get(), index)) {
      error = T("ZipUnsafeEntry") + ": " + name;
      return false;
    }
    fs::path target = root;
    for (const std::string& s : steps) target /= s;
    if (!InsideRoot(root, target)) {
      error = T("ZipUnsafeEntry") + ": " + name;
      return false;
    }
    const bool isDir = name.back() == '/' || name.back() == '\\';
    const fs::file_status st = fs::symlink_status(target, ec);
    if (!isDir && fs::exists(st) && (!overwrite || !fs::is_regular_file(st))) {
      error = T("FileExists") + ": " + target.string();
      return false;
    }
    entries.push_back({index, std::move(target), isDir});
  }
  const double n = static_cast<double>(std::max<size_t>(entries.size(), 1));
  // What may really be written: the stated total (already within the limit), for sizes that lie.
  const uint64_t allowed = allStated ? stated : limits.MaxTotalBytes;
  uint64_t written = 0;
  std::vector<char> buf(64 * 1024);
  for (size_t k = 0; k < entries.size(); ++k) {
    const Entry& e = entries[k];
    const fs::path dir = e.isDir ? e.target : e.target.parent_path();
    fs::create_directories(dir, ec);
    // A folder made meanwhile through a link would lead outside: checked again now that it exists.
    if (ec || !InsideRoot(root, dir)) {
      error = T("ZipUnsafeEntry") + ": " + e.target.string();
      return false;
    }
    if (!e.isDir) {
      zip_file_t* zf = Lib().fopen_index(z.get(), e.index, 0);
      if (zf == nullptr) {
        error = ZipErrorText(z.get());
        return false;
      }
      const int fd = ::open(e.target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
      bool ok = fd >= 0;
      if (!ok) error = e.target.string() + ": " + std::strerror(errno);
      while (ok) {
        const zip_int64_t got = Lib().fread(zf, buf.data(), buf.size());
        if (got < 0) {
          error = ZipErrorText(z.get());
          ok = false;
        } else if (got == 0) {
          break;
        } else if ((written += static_cast<uint64_t>(got)) > allowed) {
          error = archivePath + ": " + T("ZipTooLarge") + " (" + e.target.string() + ")";
          ok = false;
        } else if (::write(fd, buf.data(), static_cast<size_t>(got)) != got) {
          error = e.target.string() + ": " + std::strerror(errno);
          ok = false;
        }
      }
      if (fd >= 0 && ::close(fd) != 0 && ok) {
        error = e.target.string() + ": " + std::strerror(errno);
        ok = false;
      }
      Lib().fclose(zf);
      if (!ok) {
        if (fd >= 0) fs::remove(e.target, ec);  // no half-written file left behind
        return false;
      }
    }
    if (handler && handler(static_cast<double>(k + 1) / n, e.target.string())) return true;
  }
  return true;
}

}  // namespace tarvik
