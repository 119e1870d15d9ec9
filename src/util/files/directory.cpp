/*
 * Builds numbered lists of folder entries by scanning with a name mask and attribute bits, and
 * copies files chosen from such a list. A scan starts in GetDir or AddDir, runs through
 * ScanFolder, which calls itself for workspace subfolders, and hands most entries to TakeEntry,
 * which drops doubles and picks the place in fItems. While fScanDepth is above zero, fNameIndex
 * mirrors the listed names, so code that adds or removes entries has to keep both in step. Sort
 * reorders the owning pointers, so entry numbers change but entry addresses do not.
 */
#include "util/files/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <optional>
#include <set>
#include <filesystem>
#include <system_error>

#include "util/core/log.h"
#include "util/core/object_utils.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/files/file_ops.h"
#include "util/files/path_utils.h"
#include "util/text/dates.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace fs = std::filesystem;

namespace {

// Atomic because it may be installed on one thread while another reads it. While it is null,
// IsFileDBOrigine has no user folder to compare with and judges by dates.
std::atomic<TUserDataPathReader> gUserDataPathReader{nullptr};

// The folder (trimmed, with one "/" after it) joined with the name; an empty folder gives the name.
std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string out(TrimSpacesView(folder));
  if (!out.empty() && out.back() != '/' && out.back() != '\\') out.push_back('/');
  out.append(TrimSpacesView(name));
  return out;
}

// "/data//" becomes "/data", while a lone "/" stays, since the loop stops at one character.
// IsFileDBOrigine strips both of its folders this way so that a final separator does not make them
// differ.
std::string WithoutTrailingSeparators(std::string s) {
  while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
  return s;
}

// Splits at the last separator together with FolderOfPath: "/a/b.sit" gives the name "b.sit" and
// the folder "/a/". A path that ends in a separator gives an empty name, so AddFile strips it
// first.
std::string NameOfPath(std::string_view path) {
  const size_t p = path.find_last_of("/\\");
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string FolderOfPath(std::string_view path) {
  const size_t p = path.find_last_of("/\\");
  return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

// Bytes outside a to z pass unchanged, so the result does not depend on the locale and multi-byte
// characters stay intact.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool HasWildcard(std::string_view mask) { return mask.find_first_of("*?") != std::string_view::npos; }

// The C library counts years from 1900 and months from 0: tm_year 124 and tm_mon 0 become year 24
// and month 1. TDate gets a two-digit year, so years outside 1900 to 2099 are replaced by
// kLatestDate before the century is cut off.
TDate TimeToTDate(std::time_t t) {
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return kDefaultDate;
  const int year = tm.tm_year + 1900;
  if (year < 1900 || year > 2099) return kLatestDate;
  return MakeTDate(year % 100, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

uint8_t AttrOf(const struct stat& st, std::string_view name) {
  uint8_t attr = S_ISDIR(st.st_mode) ? faDirectory : faArchive;
  if ((st.st_mode & S_IWUSR) == 0) attr |= faReadOnly;
  // "." and ".." are kept out of the hidden names, because the hidden bit would let ScanFolder
  // exclude them before they count as found.
  if (!name.empty() && name.front() == '.' && name != "." && name != "..") attr |= faHidden;
  if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) attr |= faSysFile;  // devices, pipes, sockets
  return attr;
}

// Whether a scan error is to be shown, by the report bits of MessagesDir.
bool ReportsCode(uint8_t messagesDir, int code) {
  // Bit 0 overrides the others. With MessagesDir = 12 (bits 4 and 8), codes 3 and 2 are shown
  // while 21 and 22 stay silent; codes outside the switch need bit 0.
  if ((messagesDir & 1) != 0) return true;
  switch (code) {
    case kDirDriveNotReady:
      return (messagesDir & 2) != 0;
    case kIOErrPathNotFound:
      return (messagesDir & 4) != 0;
    case kIOErrFileNotFound:
      return (messagesDir & 8) != 0;
    case kDirNoMatch:
      return (messagesDir & 16) != 0;
    default:
      return false;
  }
}

std::string UpperName(const std::string& s) { return UpperCaseStr(s); }

// The key under which SameTextTrimmed finds a name: trimmed, ASCII letters upper-cased.
std::string NameKey(std::string_view name) {
  // Has to stay equivalent to SameTextTrimmed: ExistNomF answers from these keys during a scan and
  // by direct comparison otherwise, and the two answers must agree.
  std::string key(TrimSpacesView(name));
  for (char& c : key) c = UpperAscii(c);
  return key;
}

// The recursive scan enters folders with these names and no others. The size is part of the type:
// a name added without raising 24 does not compile, and one removed without lowering it leaves an
// empty name at the end.
constexpr std::array<std::string_view, 24> kWorkspaceFolders = {
    "ComposPV", "PVmodules", "Inverters", "Batteries", "Regulators", "Gensets",  "Pumps",       "RegulPmp",
    "Sellers",  "Clients",   "Sites",     "Meteo",     "DataMeas",   "Projects", "Shadings",    "Models",
    "UserData", "UserBatch", "UserHourly", "UserImages", "UserRecycleBin", "Templates", "UserOptimization", "Other"};

}  // namespace

void SetUserDataPathReader(TUserDataPathReader reader) { gUserDataPathReader = reader; }

bool MatchesFileMask(std::string_view name, std::string_view mask) {
  if (mask.empty() || mask == "*" || mask == "*.*") return true;
  // "*." stands for names without extension.
  if (mask.size() >= 2 && mask.back() == '.' && name.find('.') == std::string_view::npos)
    mask.remove_suffix(1);
  // Greedy matching with one point of return: starM is the last "*" met and starN the place in the
  // name where its run currently ends. On a mismatch the "*" takes one more character and matching
  // resumes after it. For "x.y.sit" and "*.SIT", the first "." matches, "y" fails against "S", the
  // "*" grows until it covers "x.y", and ".sit" then fits.
  size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || UpperAscii(mask[m]) == UpperAscii(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starM = m++;
      starN = n;
    } else if (starM != std::string_view::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // The name is used up here, so whatever is left of the mask after trailing "*" would need
  // characters that do not exist.
  return m == mask.size();
}

std::string FindFolderIgnoringCase(const std::string& folder) {
  std::error_code ec;
  if (folder.empty() || fs::is_directory(fs::path(folder), ec)) return folder;
  // Rebuilds the path one step at a time and searches a parent folder just for the steps that do
  // not exist as written. If "/data" holds "PVmodules", then "/data/pvmodules" keeps "/data" and
  // swaps the last step. Where several names differ only in case, the first one the directory
  // iterator delivers is used.
  fs::path p(folder);
  fs::path built = p.root_path();
  bool any = false;
  for (const fs::path& step : p.relative_path()) {
    const std::string s = step.string();
    // A path with a final "/" iterates with an empty last step; it is passed over here and the
    // separator is put back at the end.
    if (s.empty()) continue;
    fs::path direct = built.empty() ? fs::path(s) : built / s;
    if (s == "." || s == ".." || fs::exists(direct, ec)) {
      built = direct;
      continue;
    }
    const fs::path dirToSearch = built.empty() ? fs::path(".") : built;
    bool found = false;
    for (auto it = fs::directory_iterator(dirToSearch, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (SameTextAscii(name, s)) {
        built = built.empty() ? fs::path(name) : built / name;
        found = any = true;
        break;
      }
    }
    // One step without a counterpart makes the whole path unusable, so the caller gets its own
    // spelling back, which also suits error messages.
    if (!found) return folder;
  }
  if (!any) return folder;
  std::string out = built.string();
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) out.push_back('/');
  return out;
}

bool IsWorkspaceFolderName(std::string_view aName) {
  return std::any_of(kWorkspaceFolders.begin(), kWorkspaceFolders.end(),
                     [&](std::string_view n) { return SameTextTrimmed(aName, n); });
}

// ---- TFichDir ----

TFichDir::TFichDir(const TSearchRec& aSearchRec, std::string aPath) try
    : NomF((aSearchRec.Attr & faDirectory) != 0 ? "[" + aSearchRec.Name + "]" : aSearchRec.Name),
      Path(std::move(aPath)),
      Date(aSearchRec.Time),
      Size(aSearchRec.Size),
      Attr(aSearchRec.Attr) {
} catch (const std::exception& e) {
  // In the handler of a constructor's function try block the members are already destroyed, so the
  // log text uses nothing but the exception.
  WriteLogMsg(std::string("TFichDir.Create: ") + e.what(), "TFichDir", "Create", ltNorm);
  throw;
}

std::unique_ptr<TFichDir> TFichDir::CreateExt(std::string_view aFilename, const TDate& aDate, int64_t aSize,
                                              uint8_t aAttr, std::string aPath) {
  auto e = std::make_unique<TFichDir>();
  e->NomF = (aAttr & faDirectory) != 0 ? "[" + std::string(aFilename) + "]" : std::string(aFilename);
  e->Path = std::move(aPath);
  e->Date = aDate;
  e->Size = aSize;
  e->Attr = aAttr;
  return e;
}

void TFichDir::CopyInst(const TFichDir& aFichDir) {
  // Without this return, copying an entry onto itself would still drop its sort keys in the reset
  // below.
  if (this == &aFichDir) return;
  NomF = aFichDir.NomF;
  Path = aFichDir.Path;
  Date = aFichDir.Date;
  Size = aFichDir.Size;
  Attr = aFichDir.Attr;
  Sel = aFichDir.Sel;
  ObjStr = aFichDir.ObjStr;
  SortObj.reset();
}

bool TFichDir::HasSameContent(const TFichDir* aFichDir) const {
  if (aFichDir == nullptr) return false;
  return CompareFile(JoinPath(Path, NomF), JoinPath(aFichDir->Path, aFichDir->NomF));
}

// ---- TDirectory ----

TDirectory::TDirectory(int aCapacity, std::string aChemin, std::string aMask, uint8_t aAttrMask,
                       bool aOnlyDirectories)
    : Chemin(std::move(aChemin)),
      Mask(aMask.empty() ? std::string("*.*") : std::move(aMask)),
      FAttrMask(aAttrMask),
      OnlyDirectories(aOnlyDirectories) {
  // Scan order is below kTriName, so neither ScanFolder nor AddFile sorts such a list; folders
  // stay in the order in which they were met.
  if (aOnlyDirectories) TriOpt = kTriScan;
  if (aCapacity > 0) fItems.reserve(static_cast<size_t>(aCapacity));
}

TDirectory::~TDirectory() { fItems.clear(); }

TFichDir* TDirectory::FichDir(int aIndex) const {
  if (aIndex < 1 || aIndex > Count()) return nullptr;
  return fItems[static_cast<size_t>(aIndex - 1)].get();
}

std::string TDirectory::NomFich(int aIndex) const {
  try {
    const TFichDir* e = FichDir(aIndex);
    return e != nullptr ? e->NomF : std::string();
  } catch (const std::exception& e) {
    ReportError(e.what(), "TDirectory", "");
    throw;
  }
}

uint8_t TDirectory::AttrFich(int aIndex) const {
  const TFichDir* e = FichDir(aIndex);
  return e != nullptr ? e->Attr : 0;
}

TDate TDirectory::DateFich(int aIndex) const {
  const TFichDir* e = FichDir(aIndex);
  return e != nullptr ? e->Date : kDefaultDate;
}

void TDirectory::FreeAll() {
  // Freeing an entry cannot fail (a destructor does not throw): there is no failure to report here.
  fItems.clear();
  fNameIndex.clear();
}

void TDirectory::CopyDir(const TDirectory& aDirectory) {
  // FreeAll below would otherwise empty the very list that is to be copied.
  if (this == &aDirectory) return;
  FreeAll();
  Chemin = aDirectory.Chemin;
  Mask = aDirectory.Mask;
  FAttrMask = aDirectory.FAttrMask;
  TriOpt = aDirectory.TriOpt;
  MessagesDir = aDirectory.MessagesDir;
  fItems.reserve(aDirectory.fItems.size());
  for (const auto& e : aDirectory.fItems) {
    // The copies are plain TFichDir objects without sort keys, whatever the class of the source
    // entries, so a derived list has to attach its keys anew.
    auto copy = std::make_unique<TFichDir>();
    copy->CopyInst(*e);
    fItems.push_back(std::move(copy));
  }
}

int TDirectory::GetDir(bool aMsgIfEmpty, bool aRecursiveIfTarvik) {
  FreeAll();
  return AddDir(aMsgIfEmpty, false, aRecursiveIfTarvik);
}

int TDirectory::AddDir(bool aMsgIfEmpty, bool aSkipInvalidFile, bool aRecursiveIfTarvik) {
  if (aRecursiveIfTarvik) {
    // Both settings stay changed after the call. Without the directory bit, ScanFolder would
    // exclude the subfolders before it could enter them; without AcceptDouble, a file name present
    // in two subfolders would be listed once.
    FAttrMask |= faDirectory;
    AcceptDouble = true;
  }
  // The outermost call builds the index from the entries already in the list, so an append also
  // sees names from earlier scans. Nested folders go through ScanFolder and share this index.
  if (fScanDepth++ == 0) {
    fNameIndex.clear();
    for (const auto& e : fItems) fNameIndex.insert(NameKey(e->NomF));
  }
  const int code = ScanFolder(aMsgIfEmpty, aSkipInvalidFile, aRecursiveIfTarvik);
  if (--fScanDepth == 0) fNameIndex.clear();
  CommentToThread("Out AddDir, Count = " + std::to_string(Count()));
  return code;
}

bool TDirectory::TakeEntry(std::unique_ptr<TFichDir> entry, bool useVirtualTest) {
  const std::string_view name = entry->NomF;
  // Scans ask the virtual test, so that a derived list can let certain doubles through; AddFile
  // asks the plain one. A refused entry is freed on return, so pointers to it must not be used
  // after false.
  if (!AcceptDouble && (useVirtualTest ? ExistNomFExceptRO(name) : ExistNomF(name))) return false;
  // faFoldersOnly contains the read-only bit, so a read-only file (0x21) passes the scan's test
  // against 0x11 and has to be dropped here.
  if (FAttrMask == faFoldersOnly && !entry->IsDirectory()) return false;
  // Must come before the move below, which leaves entry null.
  if (fScanDepth > 0) fNameIndex.insert(NameKey(entry->NomF));
  if (TriOpt == kTriFront)
    fItems.insert(fItems.begin(), std::move(entry));
  else
    fItems.push_back(std::move(entry));
  return true;
}

int TDirectory::ScanFolder(bool aMsgIfEmpty, bool aSkipInvalidFile, bool aRecursiveIfTarvik) {
  const std::string pattern = JoinPath(Chemin, Mask);
  const std::string folder = FindFolderIgnoringCase(Chemin.empty() ? std::string(".") : Chemin);
  const std::string entryPath = Chemin.empty() ? Chemin : folder;
  // Hidden, system, volume and folder entries are found only when the mask names them.
  const uint8_t exclude = static_cast<uint8_t>(~(FAttrMask & 0x7F) & (faHidden | faSysFile | faVolumeID | faDirectory));

  DIR* dir = nullptr;
  int code = 0;
  while (true) {
    dir = ::opendir(folder.c_str());
    if (dir != nullptr) break;
    // ENOENT is a missing folder and ENOTDIR a path that leads to something else; both become code
    // 3, whose message bit 2 of MessagesDir governs.
    code = (errno == ENOENT || errno == ENOTDIR) ? kIOErrPathNotFound : IOErrorFromErrno(errno);
    // The search's own answers are the missing file or path and the drive not ready; any other is unexpected.
    if (code != kIOErrFileNotFound && code != kIOErrPathNotFound && code != kDirDriveNotReady)
      ShowWarning("FindFirst, code retour=" + std::to_string(code) + ", non répertorié !", "TDirectory.AddDir");
    if (aMsgIfEmpty && ReportsCode(MessagesDir, code)) {
      const int answer = MessageBoxSafe(pattern + "\r\n\n" + FileErrorText(static_cast<int16_t>(code)),
                                        T("ReadError", toCapital), kMbRetryCancel | kMbIconWarning);
      if (code == kDirDriveNotReady && answer == kIdRetry) continue;
    }
    return code;
  }

  bool found = false;  // an entry matched the mask and was not excluded (as the system search would find)
  // Lets fstatat take bare entry names relative to the open folder. The descriptor belongs to dir
  // and is closed by closedir, so it must not be closed separately.
  const int dfd = ::dirfd(dir);
  while (struct dirent* d = ::readdir(dir)) {
    const std::string_view name = d->d_name;
    if (!MatchesFileMask(name, Mask)) continue;
    struct stat st {};
    // The first call follows symbolic links, so a link counts as the file or folder it leads to.
    // If that fails, the link itself is examined: a broken link then gets the system bit in
    // AttrOf. An entry gone in the meantime fails both calls and is skipped.
    if (::fstatat(dfd, d->d_name, &st, 0) != 0 && ::fstatat(dfd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const uint8_t attr = AttrOf(st, name);
    if ((attr & exclude) != 0) continue;
    // Set before "." and ".." are skipped: when the mask admits folders, an empty folder scanned
    // with "*.*" therefore returns 0 and not kDirNoMatch.
    found = true;
    if (name == "." || name == "..") continue;
    // Plain files carry faArchive, so an FAttrMask of 0 lists none of them, though they still
    // count as found.
    bool take = attr == 0 || (attr & FAttrMask) != 0;
    if (take && (attr & faDirectory) != 0 && aRecursiveIfTarvik) {
      // In a recursive scan, folders do not reach TakeEntry: those with a workspace name are
      // entered, all others are passed over.
      take = false;
      if (IsWorkspaceFolderName(name)) {
        const std::string sub = JoinPath(folder, name);
        // Listed before the descent, so that in scan order a folder stands ahead of what is found
        // below it. This path bypasses TakeEntry and so has to add the name to the index itself.
        if (OnlyDirectories) {
          TSearchRec rec{std::string(name), TimeToTDate(st.st_mtime), 0, attr};
          fItems.push_back(std::make_unique<TFichDir>(rec, entryPath));
          fNameIndex.insert(NameKey(fItems.back()->NomF));
        }
        // ScanFolder takes its folder from Chemin, so the member is switched for the nested scan
        // and then restored. The nested result code is dropped: a subfolder without matches does
        // not turn the whole scan into an error.
        const std::string saved = Chemin;
        Chemin = sub;
        ScanFolder(aMsgIfEmpty, aSkipInvalidFile, aRecursiveIfTarvik);
        Chemin = saved;
      }
    } else if (take && !(aSkipInvalidFile && name.front() == '$')) {
      TSearchRec rec{std::string(name), TimeToTDate(st.st_mtime), (attr & faDirectory) ? 0 : int64_t(st.st_size), attr};
      TakeEntry(std::make_unique<TFichDir>(rec, entryPath), true);
    }
    const int count = Count();
    if (count == 1 || count % 100 == 0) CommentToThread("AddDir, Count = " + std::to_string(count));
    UpdateProgressbar(count);
    if (ThreadTerminated()) {
      // A nonzero code skips both the no-match message and the sort below. Entries taken so far
      // stay in the list, and an enclosing scan makes the same test once the nested one returns.
      code = kIOErrFileNotFound;
      break;
    }
  }
  ::closedir(dir);
  if (code == 0 && !found) {
    // A mask with wildcards that fits nothing gives 22, a plain name that is absent gives 2, so
    // MessagesDir can silence them separately.
    code = HasWildcard(Mask) ? kDirNoMatch : kIOErrFileNotFound;
    if (aMsgIfEmpty && ReportsCode(MessagesDir, code))
      MessageBoxSafe(pattern + "\r\n\n" + FileErrorText(static_cast<int16_t>(code)), T("ReadError", toCapital),
                     kMbRetryCancel | kMbIconWarning);
    return code;
  }
  if (code == 0 && TriOpt >= kTriName) Sort();
  return code;
}

TFichDir* TDirectory::AddFile(std::string_view aFilePath) {
  std::string path(aFilePath);
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return nullptr;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // Neither Mask nor the attribute bits filter an entry added by path, apart from the folders-only
  // test in TakeEntry. "/data/Models/" has lost its final "/" by now and gives the name "Models"
  // and the folder "/data/"; the entry is then listed as "[Models]".
  const std::string name = NameOfPath(path);
  TSearchRec rec{name, TimeToTDate(st.st_mtime), S_ISDIR(st.st_mode) ? 0 : int64_t(st.st_size), AttrOf(st, name)};
  auto entry = std::make_unique<TFichDir>(rec, FolderOfPath(path));
  // Stays valid through the move and the sort, since both move the owning pointer and not the
  // entry.
  TFichDir* raw = entry.get();
  if (!TakeEntry(std::move(entry), false)) return nullptr;
  if (TriOpt >= kTriName) Sort();
  return raw;
}

TFichDir* TDirectory::AddFichDir(std::unique_ptr<TFichDir> aFichDir) {
  if (!aFichDir) return nullptr;
  // Entries made by hand skip the double test and the sort and go to the end even with kTriFront,
  // but a running scan must still see their names.
  if (fScanDepth > 0) fNameIndex.insert(NameKey(aFichDir->NomF));
  fItems.push_back(std::move(aFichDir));
  return fItems.back().get();
}

void TDirectory::Sort() {
  if (TriOpt < kTriName || TriOpt > kTriSizeDown || TriOpt == kTriNone) return;
  const uint8_t opt = TriOpt;
  if (opt == kTriName || opt == kTriFilesThenDirs) {
    // Upper-cased names are computed once per entry, not once per comparison.
    std::vector<std::pair<std::string, size_t>> keys;
    keys.reserve(fItems.size());
    // A bracketed folder name starts with "[" (0x5B), just after "Z" (0x5A), so under kTriName
    // folders follow names that begin with A to Z.
    for (size_t i = 0; i < fItems.size(); ++i) keys.emplace_back(UpperName(fItems[i]->NomF), i);
    // The comparison reads fItems through the saved positions, so the entries may be moved only
    // after this sort has finished.
    std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
      if (opt == kTriFilesThenDirs) {
        const bool da = fItems[a.second]->IsDirectory(), db = fItems[b.second]->IsDirectory();
        if (da != db) return db;  // files first
      }
      return a.first < b.first;
    });
    std::vector<std::unique_ptr<TFichDir>> sorted;
    sorted.reserve(fItems.size());
    for (const auto& k : keys) sorted.push_back(std::move(fItems[k.second]));
    fItems = std::move(sorted);
    return;
  }
  std::stable_sort(fItems.begin(), fItems.end(), [opt](const auto& a, const auto& b) {
    int c = 0;
    if (opt == kTriDateUp || opt == kTriDateDown)
      c = CompareTDate(a->Date, b->Date);
    else
      c = a->Size < b->Size ? -1 : a->Size > b->Size ? 1 : 0;
    // Turning the sign, not reversing the sorted list, keeps entries with equal keys in their
    // former order in both directions.
    if (opt == kTriDateDown || opt == kTriSizeDown) c = -c;
    return c < 0;
  });
}

// Compares with names as listed, so a folder has to be asked for with its brackets, as "[Models]".
bool TDirectory::ExistNomF(std::string_view aFilename) const {
  // The index is valid only during a scan. Names that a derived list inserts through Items() in
  // that time are not in it unless they are added by another route.
  if (fScanDepth > 0) return fNameIndex.count(NameKey(aFilename)) != 0;
  return std::any_of(fItems.begin(), fItems.end(), [&](const auto& e) { return SameTextTrimmed(e->NomF, aFilename); });
}

bool TDirectory::ExistNomFExceptRO(std::string_view aFilename) const { return ExistNomF(aFilename); }

bool TDirectory::ExistNomFWithoutExt(std::string_view aFilename) const {
  // Walks the list even during a scan, because the index holds names with their extensions.
  const std::string wanted = NomFichSansExt(aFilename);
  return std::any_of(fItems.begin(), fItems.end(),
                     [&](const auto& e) { return SameTextTrimmed(NomFichSansExt(e->NomF), wanted); });
}

bool TDirectory::ExistFullNomF(std::string_view aPath, std::string_view aFilename) const {
  for (int i = 1; i <= Count(); ++i)
    if (SameTextTrimmed(GetFichPath(i), aPath) && SameTextTrimmed(NomFich(i), aFilename)) return true;
  return false;
}

int TDirectory::NoFich(std::string_view aFilename) const {
  // An entry is also found under its name made valid with every point turned to "_", the form a database line's
  // element is named by.
  for (int i = 1; i <= Count(); ++i) {
    const std::string& n = fItems[static_cast<size_t>(i - 1)]->NomF;
    if (SameTextTrimmed(n, aFilename) || SameTextTrimmed(NomFichValide(n, false, true), aFilename)) return i;
  }
  return 0;
}

void TDirectory::ElimFich(int aIndex) {
  if (aIndex < 1 || aIndex > Count()) return;
  fItems.erase(fItems.begin() + (aIndex - 1));
  if (fScanDepth > 0) {
    // Rebuilt in full, since with AcceptDouble another entry may bear the removed name, and
    // erasing the key would hide it from the double test.
    fNameIndex.clear();
    for (const auto& e : fItems) fNameIndex.insert(NameKey(e->NomF));
  }
}

void TDirectory::ElimFichFullPath(std::string_view aPath, std::string_view aFilename) {
  for (int i = 1; i <= Count(); ++i) {
    if (SameTextTrimmed(GetFichPath(i), aPath) && SameTextTrimmed(NomFich(i), aFilename)) {
      ElimFich(i);
      // Must leave at once: the removal shifts the numbers of all later entries.
      return;
    }
  }
}

std::string TDirectory::GetFichPath(int aIndex) const {
  const TFichDir* e = FichDir(aIndex);
  if (e == nullptr) return {};
  return !e->Path.empty() ? e->Path : JoinPath(Chemin, e->NomF);
}

void TDirectory::UpdateProgressbar(int aCount) {
  (void)aCount;
  // The test of NElemUpdate has to precede the remainder, which would otherwise divide by zero.
  // Lists expected to hold 10 entries or fewer do not move the bar.
  if (Progressbar == nullptr || NElemPrev <= 10 || NElemUpdate <= 0 || Count() % NElemUpdate != 0) return;
  // FracDir is the share of the bar given to this scan: with 0.5, NElemPrev 200 and 60 entries the
  // position is 15.
  Progressbar->SetPosition(static_cast<int>(std::lround(FracDir * 100.0 * Count() / NElemPrev)));
}

// Counts, per hour, the plain files dated on day 1 at minute 0 and returns the most frequent hour
// other than aHExcl, or -1 when there is none. The strict comparison lets the earlier hour win a
// tie.
int TDirectory::GetHourDBOrigine(int aHExcl) const {
  std::array<int, 24> counts{};
  for (const auto& e : fItems) {
    if ((e->Attr & (faSysFile | faVolumeID | faDirectory)) != 0) continue;
    // Hours of 24 and more are left out because they would index past the 24 counters.
    if (e->Date.Day == 1 && e->Date.Minute == 0 && e->Date.Hour < 24) ++counts[e->Date.Hour];
  }
  int best = -1;
  for (int h = 0; h < 24; ++h)
    if (h != aHExcl && counts[static_cast<size_t>(h)] > 0 && (best < 0 || counts[static_cast<size_t>(h)] > counts[static_cast<size_t>(best)]))
      best = h;
  return best;
}

bool TDirectory::IsFileDBOrigine(int aIndex) {
  const TFichDir* e = FichDir(aIndex);
  if (e == nullptr) return false;
  // Read once into a local, so that the pointer tested is the pointer called.
  const TUserDataPathReader reader = gUserDataPathReader.load();
  const std::string dataPath = reader != nullptr ? reader() : std::string();
  // In the user's own data folder the place of the file decides; the date test below serves other
  // folders.
  if (!dataPath.empty() && SameTextTrimmed(WithoutTrailingSeparators(Chemin), WithoutTrailingSeparators(dataPath)))
    return IsInWorkspace(GetFichPath(aIndex), RuntimeEnv().DataROPath);
  // The hours are worked out on first need and kept in the list. With 40 files stamped at 3:00 and
  // 12 at 5:00 on a first day, the two hours are 3 and 5, and a file of 7:00 does not qualify.
  if (HourDBOrigine < 0) {
    HourDBOrigine = GetHourDBOrigine(-1);
    if (HourDBOrigine >= 0 && HourDBOrigine2 < 0) HourDBOrigine2 = GetHourDBOrigine(HourDBOrigine);
  }
  // Hour 0 is refused along with -1, so files stamped at midnight are not recognised by date when
  // that is the commonest hour.
  if (HourDBOrigine <= 0) return false;
  return e->Date.Day == 1 && e->Date.Minute == 0 &&
         (e->Date.Hour == HourDBOrigine || (HourDBOrigine2 >= 0 && e->Date.Hour == HourDBOrigine2));
}

std::string TDirectory::DisplayStr(int aIDeb, int aNFMax) const {
  std::string out = Chemin + ", Mask = " + Mask + ",  " + std::to_string(Count()) + " files";
  const int first = std::max(aIDeb, 1);
  // Computed from aIDeb as given, not from first: aIDeb 3 with aNFMax 5 shows 3 to 7, while aIDeb
  // 0 shows 1 to 4.
  const int last = std::min(aIDeb + aNFMax - 1, Count());
  for (int i = first; i <= last; ++i) out += "\r\n" + std::to_string(i) + "  " + NomFich(i);
  return out;
}

// Shows the list in pages and returns the number of the next entry when the user stops early, or 0
// once the last page has been shown.
int TDirectory::DisplayDir(int aIDeb) const {
  int i = std::max(aIDeb, 1);
  while (i <= Count()) {
    std::string page = Chemin + ":  " + std::to_string(Count()) + " files\r\n\n";
    // The length is tested before a line is added, so a page may pass 230 characters by its last
    // line, and each page holds at least one entry.
    while (i <= Count() && page.size() < 230) {
      page += std::to_string(i) + " " + NomFich(i) + "\r\n";
      ++i;
    }
    page += i > Count() ? "\r\n\nLast file" : "\r\n\nContinue ?";
    if (MessageBoxSafe(page, "AfficheDir", kMbYesNo | kMbIconQuestion) != kIdYes || i > Count())
      return i > Count() ? 0 : i;
  }
  return 0;
}

namespace {

// The names (upper case) of the files the program ships in its read-only data folder and its folders.
std::set<std::string> ShippedFileNames() {
  std::set<std::string> names;
  const std::string& ro = RuntimeEnv().DataROPath;
  if (ro.empty()) return names;
  std::error_code ec;
  // The error code form does not throw: a read error ends the walk, and the names gathered so far
  // are returned.
  for (fs::recursive_directory_iterator it(ro, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) names.insert(UpperCaseStr(it->path().filename().string()));
  return names;
}

}  // namespace

bool CopyFolderFiles(const std::string& sourceFolder, const std::string& targetFolder, std::string_view extension,
                     TTextControl* label) {
  const std::string mask = "*." + std::string(extension);
  // 163 admits read-only, hidden and plain files but no folders. The scan result is not looked at,
  // so a source without matching files leads to true with nothing copied.
  TDirectory list(100, sourceFolder, mask, 163, false);
  list.GetDir(false);
  bool allCopied = true;
  // Filled at the first file whose date qualifies, so the walk through the read-only folder is
  // made at most once, and not at all when no file needs it.
  std::optional<std::set<std::string>> shipped;
  for (int i = 1; i <= list.Count(); ++i) {
    const TFichDir* e = list.FichDir(i);
    if ((e->Attr & (faDirectory | faVolumeID)) != 0 || !MatchesFileMask(e->NomF, mask)) continue;
    // A file dated as the installed database files are is left only when the program ships a file of its name:
    // a user's own file made at that hour of a first day is never lost for its date alone.
    if (list.IsFileDBOrigine(i)) {
      if (!shipped) shipped = ShippedFileNames();
      if (shipped->contains(UpperCaseStr(e->NomF))) continue;
    }
    if (label != nullptr) {
      label->SetText(T("Copying") + " " + e->NomF);
      if (IsMainThread()) ProcessMainThreadCalls();
    }
    std::error_code ec;
    fs::copy_file(fs::path(JoinPath(e->Path, e->NomF)), fs::path(JoinPath(targetFolder, e->NomF)),
                  fs::copy_options::overwrite_existing, ec);
    // A failed copy is remembered but does not stop the loop; the remaining files are still tried.
    if (ec) allCopied = false;
  }
  return allCopied;
}

}  // namespace tarvik
