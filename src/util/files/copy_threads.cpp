#include "util/files/copy_threads.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/files/file_ops.h"
#include "util/files/file_utils.h"
#include "util/files/zip_archive.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace fs = std::filesystem;

namespace {

std::string ItemName(const std::string& path) {
  const size_t p = path.find_last_of("/\\");
  return p == std::string::npos ? path : path.substr(p + 1);
}

// The item's place under the destination: the root prefix (case ignored) replaced by the destination. Empty
// when the item does not lie under the root (or climbs out of it with ".."): a root that also stands further on in
// the path, replaced there too, or an item outside the root would send a copy outside the destination.
std::string DestinationOf(const std::string& item, const std::string& root, const std::string& dest) {
  std::string r = root;
  while (r.size() > 1 && (r.back() == '/' || r.back() == '\\')) r.pop_back();
  if (item.size() <= r.size() || !SameTextAscii(std::string_view(item).substr(0, r.size()), r)) return {};
  if (item[r.size()] != '/' && item[r.size()] != '\\') return {};
  const std::string rel = item.substr(r.size() + 1);
  std::vector<std::string> steps;
  for (size_t start = 0; start <= rel.size();) {
    size_t end = rel.find_first_of("/\\", start);
    if (end == std::string::npos) end = rel.size();
    if (rel.compare(start, end - start, "..") == 0) return {};
    start = end + 1;
  }
  std::string d = dest;
  while (d.size() > 1 && (d.back() == '/' || d.back() == '\\')) d.pop_back();
  return d + "/" + rel;
}

}  // namespace

TDirectoryCompressionThread::TDirectoryCompressionThread(std::string aFileName, std::string aRootPath,
                                                         std::vector<std::string> aItems)
    : fFileName(std::move(aFileName)), fRootPath(std::move(aRootPath)), fItems(std::move(aItems)) {}

TDirectoryCompressionThread::~TDirectoryCompressionThread() { WaitFor(); }

void TDirectoryCompressionThread::Execute() {
  TTarvikThread::Execute();
  const std::string compressing = T("Compressing");
  ZipFiles(fFileName, fRootPath, fItems, Error, [&](double fraction, const std::string& item) {
    // An abort answer, or a request to terminate from the owner, stops the archive.
    return UpdateProgress(fraction, compressing + ": " + ItemName(item) + " ...") == prsAbort || Terminated();
  });
  Terminate();
}

TFilesCopyThread::TFilesCopyThread(std::string aDestPath, std::string aRootPath, std::vector<std::string> aItems)
    : fDestPath(std::move(aDestPath)), fRootPath(std::move(aRootPath)), fItems(std::move(aItems)) {}

TFilesCopyThread::~TFilesCopyThread() { WaitFor(); }

void TFilesCopyThread::Execute() {
  TTarvikThread::Execute();
  int answer = mrYes;  // the overwrite answer; No to all and Yes to all stand for every later file
  const double n = static_cast<double>(std::max<size_t>(fItems.size(), 1));
  const std::string overwriteText = T("IpOverwrite");
  std::error_code ec;
  for (size_t k = 0; k < fItems.size(); ++k) {
    const std::string& item = fItems[k];
    const std::string dest = DestinationOf(item, fRootPath, fDestPath);
    if (UpdateProgress(static_cast<double>(k + 1) / n, item) == prsAbort || Aborted() || Terminated()) break;
    if (dest.empty()) {
      Error = item + ": " + FileErrorText(kIOErrPathNotFound);
      break;
    }
    if (fs::is_directory(fs::path(item), ec)) {
      if (ForceDossier(dest) != 0) {
        Error = dest + ": " + FileErrorText(kIOErrAccessDenied);
        break;
      }
      continue;
    }
    bool copy = true;
    const bool exists = fs::exists(fs::symlink_status(fs::path(dest), ec));
    if (exists) {
      if (answer == mrNoToAll) {
        copy = false;
      } else {
        int thisAnswer = answer;
        if (answer != mrYesToAll) {
          thisAnswer = MessageDlgSafe(dest + "\r\n\n" + overwriteText, mtWarning,
                                      DlgButtons({mbYes, mbNo, mbCancel, mbNoToAll, mbYesToAll}));
          answer = thisAnswer;
        }
        copy = thisAnswer == mrYes || thisAnswer == mrYesToAll;
        if (copy && EffaceFich(dest, false) != 0) {
          Error = dest + ": " + FileErrorText(ThreadGlobalVars().IOError);
          break;
        }
      }
    } else if (ForceDossier(fs::path(dest).parent_path().string()) != 0) {
      Error = dest + ": " + FileErrorText(kIOErrPathNotFound);
      break;
    }
    if (!copy) continue;
    const int code = CopieFich(item, dest, false);
    if (code != 0) {
      Error = item + ": " + FileErrorText(static_cast<int16_t>(code));
      break;
    }
  }
  Terminate();
}

}  // namespace tarvik
