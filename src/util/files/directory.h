#pragma once
// Folder file lists: TFichDir is one entry of a folder (name, folder, date, size, attributes, selection and free
// text, plus the sort keys a database list attaches), TDirectory the list of the entries of one or several folders
// that match a file mask and an attribute mask, numbered from 1. TDirectory is the base of every database list of
// object files, which override its virtual operations.
//
// Masks use "*" and "?" and ignore case ("*.SIT" matches "x.sit"); "*.*" matches every name. The folder to scan is
// found without regard to the case of its names when it does not exist as written, because the workspace layout
// is spelled with varying case ("PVModules", "PVmodules") while this platform's file system tells cases apart.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "util/text/date_type.h"

namespace tarvik {

// Attribute bits of an entry.
inline constexpr uint8_t faReadOnly = 0x01;
inline constexpr uint8_t faHidden = 0x02;  // names beginning with "." on this platform
inline constexpr uint8_t faSysFile = 0x04;
inline constexpr uint8_t faVolumeID = 0x08;
inline constexpr uint8_t faDirectory = 0x10;
inline constexpr uint8_t faArchive = 0x20;  // every plain file on this platform
inline constexpr uint8_t faNormal = 0x80;
inline constexpr uint8_t faAnyFile = 0xFF;
// The attribute mask that keeps folders only.
inline constexpr uint8_t faFoldersOnly = faReadOnly | faDirectory;

// Scan result codes besides the file error numbers (2 file not found, 3 path not found).
inline constexpr int kDirDriveNotReady = 21;
inline constexpr int kDirNoMatch = 22;  // no entry matches a mask with wildcards
inline constexpr int kDirNoMoreFiles = 18;

// Sort keys that a database list attaches to an entry (the entry owns them).
class TSortKeys {
 public:
  virtual ~TSortKeys() = default;
};

// One result of a folder search.
struct TSearchRec {
  std::string Name;
  TDate Time = kDefaultDate;  // last write, local time
  int64_t Size = 0;
  uint8_t Attr = 0;
};

class TFichDir {
 public:
  std::string NomF;  // name without folder; a folder as "[" name "]"
  std::string Path;  // folder in which the entry was found (may be empty)
  TDate Date = kDefaultDate;
  int64_t Size = 0;
  uint8_t Attr = 0;
  bool Sel = false;
  std::string ObjStr;
  std::unique_ptr<TSortKeys> SortObj;

  TFichDir() = default;
  TFichDir(const TSearchRec& aSearchRec, std::string aPath);
  static std::unique_ptr<TFichDir> CreateExt(std::string_view aFilename, const TDate& aDate, int64_t aSize,
                                             uint8_t aAttr, std::string aPath);
  virtual ~TFichDir() = default;
  TFichDir(const TFichDir&) = delete;
  TFichDir& operator=(const TFichDir&) = delete;

  // Copies every field except the sort keys (never shared: SortObj becomes none).
  void CopyInst(const TFichDir& aFichDir);
  // False for no entry; else whether the two files (folder joined with name) have the same content.
  bool HasSameContent(const TFichDir* aFichDir) const;
  bool IsDirectory() const { return (Attr & faDirectory) != 0; }
};

// The list's progress display: a bar moved during scans, a label and a group box for the derived lists.
class TProgressBarControl {
 public:
  virtual ~TProgressBarControl() = default;
  virtual void SetPosition(int position) = 0;
  // The bar's range (a bar that shows none keeps its own) and its repainting now, within a long step of the
  // caller's thread.
  virtual void SetRange(int /*aMin*/, int /*aMax*/) {}
  virtual void Repaint() {}
};
class TTextControl {
 public:
  virtual ~TTextControl() = default;
  virtual void SetText(const std::string& text) = 0;
};

// The sort options (TriOpt).
inline constexpr uint8_t kTriFront = 1;          // each new entry at the front, no sort
inline constexpr uint8_t kTriScan = 2;           // scan order
inline constexpr uint8_t kTriName = 3;           // name, case ignored
inline constexpr uint8_t kTriFilesThenDirs = 4;  // name, files before folders
inline constexpr uint8_t kTriNone = 5;           // all keys equal
inline constexpr uint8_t kTriDateUp = 6;
inline constexpr uint8_t kTriDateDown = 7;
inline constexpr uint8_t kTriSizeUp = 8;
inline constexpr uint8_t kTriSizeDown = 9;

// The user's data folder, for IsFileDBOrigine; installed by the environment layer (empty until then).
using TUserDataPathReader = std::string (*)();
void SetUserDataPathReader(TUserDataPathReader reader);

class TDirectory {
 public:
  std::string Chemin;
  std::string Mask = "*.*";
  uint8_t FAttrMask = 0;
  uint8_t TriOpt = kTriFilesThenDirs;
  bool AcceptDouble = false;
  uint8_t MessagesDir = 1;  // bit 0 every code, 1 code 21, 2 code 3, 3 code 2, 4 code 22
  int NElemPrev = 100;
  int NElemUpdate = 1;
  double FracDir = 1.0;
  uint32_t BeginRead = 0;
  int HourDBOrigine = -1;
  int HourDBOrigine2 = -1;
  std::string ProgressMess;
  TProgressBarControl* Progressbar = nullptr;  // not owned
  TTextControl* ProgressLabel = nullptr;       // not owned
  TTextControl* ProgressGroupB = nullptr;      // not owned
  bool OnlyDirectories = false;

  TDirectory(int aCapacity, std::string aChemin, std::string aMask, uint8_t aAttrMask, bool aOnlyDirectories);
  TDirectory() : TDirectory(0, {}, {}, 0, false) {}
  virtual ~TDirectory();
  TDirectory(const TDirectory&) = delete;
  TDirectory& operator=(const TDirectory&) = delete;

  int Count() const { return static_cast<int>(fItems.size()); }
  // The entry of number aIndex (1..Count); none out of range.
  TFichDir* FichDir(int aIndex) const;
  std::string NomFich(int aIndex) const;
  uint8_t AttrFich(int aIndex) const;
  TDate DateFich(int aIndex) const;

  // Frees the own entries, copies Chemin, Mask, FAttrMask, TriOpt, MessagesDir and a copy of every entry.
  void CopyDir(const TDirectory& aDirectory);
  // FreeAll, then AddDir. Returns the scan code (0, 2, 3, 21, 22 or another file error number).
  int GetDir(bool aMsgIfEmpty, bool aRecursiveIfTarvik = false);
  // Appends the entries of Chemin that match Mask (and, recursively, of the workspace folders below).
  int AddDir(bool aMsgIfEmpty, bool aSkipInvalidFile, bool aRecursiveIfTarvik = false);
  // Adds the entry of one path; returns it, or none when not found or dropped.
  TFichDir* AddFile(std::string_view aFilePath);
  // Appends an entry made by hand (taken over); returns it.
  TFichDir* AddFichDir(std::unique_ptr<TFichDir> aFichDir);

  bool ExistNomF(std::string_view aFilename) const;
  virtual bool ExistNomFExceptRO(std::string_view aFilename) const;
  bool ExistNomFWithoutExt(std::string_view aFilename) const;
  bool ExistFullNomF(std::string_view aPath, std::string_view aFilename) const;
  // Number of the first entry whose name (or its valid-file-name form) equals the name; 0 when none.
  int NoFich(std::string_view aFilename) const;
  void ElimFich(int aIndex);
  void ElimFichFullPath(std::string_view aPath, std::string_view aFilename);
  // Sorts with the list's TriOpt (options 3 to 9; others leave the order).
  void Sort();

  // Installed database files: stamped on the first day of a month at a whole hour, at one or two hours of the day.
  int GetHourDBOrigine(int aHExcl) const;
  bool IsFileDBOrigine(int aIndex);

  virtual void UpdateProgressbar(int aCount);
  virtual bool ThreadTerminated() const { return false; }
  virtual void CommentToThread(const std::string& aBuf) { (void)aBuf; }
  virtual void FreeAll();
  // The entry's Path when not empty, else Chemin joined with its name; empty out of range.
  virtual std::string GetFichPath(int aIndex) const;

  std::string DisplayStr(int aIDeb, int aNFMax) const;
  int DisplayDir(int aIDeb) const;

 protected:
  // For derived lists that insert entries at a place of their own.
  std::vector<std::unique_ptr<TFichDir>>& Items() { return fItems; }
  const std::vector<std::unique_ptr<TFichDir>>& Items() const { return fItems; }

 private:
  int ScanFolder(bool aMsgIfEmpty, bool aSkipInvalidFile, bool aRecursiveIfTarvik);
  bool TakeEntry(std::unique_ptr<TFichDir> entry, bool useVirtualTest);

  std::vector<std::unique_ptr<TFichDir>> fItems;
  // While a scan runs, the names already listed (trimmed, upper-cased), so that the double-name test of each new
  // entry does not walk the whole list: a folder of 10,000 files would otherwise cost 50 million comparisons.
  std::unordered_set<std::string> fNameIndex;
  int fScanDepth = 0;
};

// Copies the plain files "*." + extension of the source folder (except installed database files) to the target
// folder, replacing files there; the label shows "Copying" and the name before each file. True when all copies
// succeeded.
bool CopyFolderFiles(const std::string& sourceFolder, const std::string& targetFolder, std::string_view extension,
                     TTextControl* label = nullptr);

// Whether the name is one of the folders of a workspace that the recursive scans enter.
bool IsWorkspaceFolderName(std::string_view aName);

// Whether the name matches the mask ("*", "?"; case ignored; "*.*" matches every name, "*." names without
// extension).
bool MatchesFileMask(std::string_view name, std::string_view mask);

// The folder as it exists on disk: the path itself when it exists, else the path whose steps match existing
// folders without regard to case; the path unchanged when no such folder exists.
std::string FindFolderIgnoringCase(const std::string& folder);

}  // namespace tarvik
