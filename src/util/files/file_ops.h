#pragma once
// Whole-file and whole-folder operations: confirmation before overwriting, delete, move, rename and copy with
// their messages, lock test, comparison and MD5 check, folder deletion, write-access test, opening a folder in the
// file manager, file dates and the comment line of an object file. No state of their own.
//
// Failures come back as codes: the file routines that say so also set the calling thread's IOError
// (ThreadGlobalVars().IOError): 0 at the start, 5 (kIOErrAccessDenied) on failure. Boxes go through
// MessageBoxSafe (util/ui_bridge.h): nothing is shown from the command line.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "util/files/file_errors.h"
#include "util/text/date_type.h"

namespace tarvik {

// Asks "FileXXExistsOverwrite" about the file text (Yes/No, question icon); caption empty: the translated
// "WritingFile". Returns the box answer (kIdYes = 6 ...).
int ConfirmOverwrite(const std::string& fileText, const std::string& caption = {});
// True when the file does not exist, else when the user answers Yes to ConfirmOverwrite (display mode 2 shows the
// file name alone, other modes the whole path).
bool OverwriteAllowed(uint8_t displayMode, const std::string& path, const std::string& caption = {});

// Deletes a file (never a folder): 0, or 5 with IOError 5; show: a warning box on failure.
int EffaceFich(std::string_view path, bool show);
// Moves a file: 0, or 5 with IOError 5 (show: a warning box). An existing target is never replaced: the file goes
// beside it as "<name>_<dd_mm_yy hh_nn_ss>.<ext>" (a counter is added when that name is taken too).
int DeplaceFich(std::string_view source, std::string_view target, bool show);
// The path a move to target takes: target itself when free, else the dated name beside it DeplaceFich gives.
std::string FreeMoveTarget(std::string_view target);
// Renames a file within its folder (newName is a name, not a path): 0, or 5 with IOError 5 and a warning box.
// An existing file of the new name is never replaced.
int RenommeFich(std::string_view path, std::string_view newName);
// Copies a file, never over an existing target (kIOErrFileExists then); keepDate gives the copy the source's
// last-write time. 0 or the file error number.
int CopieFich(std::string_view source, std::string_view target, bool keepDate);
// 1 when the file exists and cannot be opened (for writing with write, else for reading); else 0.
int FileIsLocked(std::string_view path, bool write);
// True when both files exist and hold the same bytes (the same file by two paths: true without reading).
bool CompareFile(std::string_view first, std::string_view second);
bool SameFileSize(std::string_view first, std::string_view second);
// Whether the two paths name one file (the same file through links or other spellings included). False when either
// does not exist.
bool SameFile(std::string_view first, std::string_view second);
// Creates the file only when no file of that name exists, in one step of the system (two writers choosing names at
// once never get the same): 0 when created (empty), kIOErrFileExists when the name is taken, else the file error.
int16_t CreateFileExclusive(const std::string& aPath);
// The input among aInputs that the output path would overwrite ("" when none): an output of a run never replaces
// a file the run reads.
std::string OutputOverwritesInput(std::string_view aOutput, const std::vector<std::string>& aInputs);

// Why an output file may not be written (CheckOutputPath); opNone: it may.
enum class tOutputPathError : uint8_t {
  opNone,
  opNoName,        // empty, or a folder's name (ends with a separator, or is a folder)
  opNoFolder,      // the folder it goes in does not exist
  opNotWritable,   // the folder cannot be written
  opIsInput,       // the same file as one the command reads (the same path, a link or a hard link to it)
  opBadExtension,  // not the extension its kind of file must have
};
struct TOutputPathCheck {
  tOutputPathError Error = tOutputPathError::opNone;
  std::string Path;     // the output, absolute and normalised
  std::string Input;    // opIsInput: the input it would replace
  std::string Message;  // one line naming the file and the reason; empty when it may be written
  bool Ok() const { return Error == tOutputPathError::opNone; }
};
// The one rule of every writer of a command or a Save as: the output goes into an existing, writable folder,
// never replaces a file the command reads (aInputs; compared as files, so that another spelling, a link or a hard
// link to an input is refused too) and, when aExtension is given (".pdf"), ends with it (case ignored). The
// folder's write access is tried with a file of a fresh name (TestWriteAccess). Nothing is written or created.
TOutputPathCheck CheckOutputPath(std::string_view aOutput, const std::vector<std::string>& aInputs,
                                 std::string_view aExtension = {});
// The MD5 digest (RFC 1321) of the file's bytes as 32 lower-case hexadecimal digits; empty when unreadable.
std::string FileMD5(std::string_view path);
// True when the file exists, is not locked, the expected digest is not empty and equals the file's (case ignored).
bool CheckFileMD5(std::string_view path, std::string_view expectedDigest);
// Deletes the folder with its whole content (links are removed, never followed): false when it does not exist or
// the path is not a folder.
bool DeleteDirectory(std::string_view folder);
// 1 writable; else a file error number, or 0 when there is nothing to test (neither a folder nor a file). A folder
// (or a path ending with a separator) is tested by creating and deleting a file of a fresh random name in it; a file
// by opening it for writing without changing it.
int TestWriteAccess(std::string_view path);
// Opens the folder in the file manager. A missing folder is offered for creation first (Yes/No box); false when it
// is missing and not created. The opening itself is done by the installed opener (the graphical front end's);
// without one, the request is only logged.
bool ExploreDir(const std::string& folder);
using TFolderOpener = std::function<bool(const std::string& folder)>;
void SetFolderOpener(TFolderOpener opener);
// kIdYes when no file of that name exists in the folder; otherwise asks "FileArchiveConfirmation" (Yes/No).
int ConfirmArchiveFile(const std::string& folder, const std::string& name);

// Sets the file's last-write time (local time): 0; 2 when the file cannot be opened for writing; else the error.
int SetFileDate(std::string_view path, const TDate& date);
// The file's last-write time as a local TDate; the default date when the file is missing.
TDate GetFileDate(std::string_view path);
// The 32-bit packed file date (seconds / 2 in bits 0-4, minutes 5-10, hours 11-15, day 16-20, month 21-24,
// year - 1980 from bit 25).
uint32_t TDateToFileDate(const TDate& date);
// The TDate of a packed file date; a value that is no calendar date gives day 0 of the platform date-time.
TDate FileDateToTDate(uint32_t fileDate);
// Files carry no version resource on this platform: false, the outputs unchanged.
bool GetFileVersion(std::string_view path, uint32_t& major, uint32_t& minor, uint32_t& release, uint32_t& build);
// The program associated with the file: none known on this platform (empty).
std::string FindExecutableFor(std::string_view path, std::string_view folder);
// The comment of an object file (the alternative path when the path does not exist); empty when neither exists.
std::string ObjFileComment(const std::string& path, const std::string& altPath);

}  // namespace tarvik
