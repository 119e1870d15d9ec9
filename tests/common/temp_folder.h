#pragma once
// A temporary folder of one test: unique to the process, the test and the object, created at construction and
// removed with everything in it at destruction, so that two test runs on one machine never share a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace tarvik::test {

class TTempFolder {
 public:
  TTempFolder() {
    static std::atomic<int> counter{0};
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : std::string("test");
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    fPath = std::filesystem::temp_directory_path() /
            ("tarvik_" + name + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(fPath);
  }
  ~TTempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(fPath, ec);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::filesystem::path& Path() const { return fPath; }
  // The folder with a trailing separator, as the object writers take it.
  std::string Dir() const { return fPath.string() + "/"; }
  std::string File(const std::string& name) const { return (fPath / name).string(); }

 private:
  std::filesystem::path fPath;
};

}  // namespace tarvik::test
