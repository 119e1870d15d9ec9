#pragma once
// The workspace export jobs on worker threads: copying chosen files and folders of the data folder into another
// folder (keeping their place relative to the data folder), or writing them into one zip archive. Both report
// their progress and honour an abort through the worker-thread base; the owner starts them, waits for them
// (WaitFor) and then reads Error.
#include <string>
#include <vector>

#include "util/core/worker_thread.h"

namespace tarvik {

class TDirectoryCompressionThread : public TTarvikThread {
 public:
  // aItems: full paths of the files and folders to store, relative to aRootPath in the archive (copied).
  TDirectoryCompressionThread(std::string aFileName, std::string aRootPath, std::vector<std::string> aItems);
  ~TDirectoryCompressionThread() override;

  // The archive routine's error text; empty on success. After an abort it reads "cancelled": the archive is then
  // deleted, and an empty text would tell the owner that it was written.
  std::string Error;

 protected:
  void Execute() override;

 private:
  std::string fFileName;
  std::string fRootPath;
  std::vector<std::string> fItems;
};

class TFilesCopyThread : public TTarvikThread {
 public:
  // aItems: full paths under aRootPath, copied to the same place under aDestPath (copied).
  TFilesCopyThread(std::string aDestPath, std::string aRootPath, std::vector<std::string> aItems);
  ~TFilesCopyThread() override;

  // Empty on success; the first failure's text otherwise (the job stops there). A failed deletion or copy is
  // told to the owner through it rather than ending the thread by an exception, which the owner would not see:
  // the window shows Error after the run, as it does for the archive.
  std::string Error;

 protected:
  void Execute() override;

 private:
  std::string fDestPath;
  std::string fRootPath;
  std::vector<std::string> fItems;
};

}  // namespace tarvik
