#pragma once
// Helpers of the meteo import tests: a folder of one's own per test, files written from lines, and the sums of a
// column computed straight from a file (independently of the readers).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/texts.h"

namespace tarvik::import_test {

// A fresh folder under the system's temporary folder, removed with the object.
class TTempDir {
 public:
  TTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tarvik_import_XXXXXX").string();
    char* made = ::mkdtemp(tmpl.data());
    if (made) fPath = made;
  }
  ~TTempDir() {
    std::error_code ec;
    if (!fPath.empty()) std::filesystem::remove_all(fPath, ec);
  }
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  const std::filesystem::path& Path() const { return fPath; }
  std::string Str() const { return fPath.string(); }
  std::string File(const std::string& name) const { return (fPath / name).string(); }

 private:
  std::filesystem::path fPath;
};

// The program's texts, for tests that read messages (loaded once for the whole test program).
inline void LoadTexts() {
  if (GlobalTexts) return;
  GlobalTexts = std::make_unique<TTexts>();
  ASSERT_EQ(GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
}

inline std::string WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& l : lines) out << l << "\r\n";
  return path;
}

inline std::vector<std::string> SplitCsv(const std::string& line, char sep = ',') {
  std::vector<std::string> f;
  std::stringstream ss(line);
  std::string x;
  while (std::getline(ss, x, sep)) f.push_back(x);
  return f;
}

// Sum of column `col` (0-based) over the lines from `firstLine` (0-based) that have it, and their count.
struct TColumnSum {
  double Sum = 0;
  int N = 0;
};
inline TColumnSum SumColumn(const std::string& path, int firstLine, int col, char sep = ',') {
  std::ifstream in(path);
  std::string line;
  TColumnSum s;
  for (int i = 0; std::getline(in, line); ++i) {
    if (i < firstLine) continue;
    const auto f = SplitCsv(line, sep);
    if (static_cast<int>(f.size()) <= col || f[static_cast<size_t>(col)].empty()) continue;
    char* end = nullptr;
    const double v = std::strtod(f[static_cast<size_t>(col)].c_str(), &end);
    if (end == f[static_cast<size_t>(col)].c_str()) continue;
    s.Sum += v;
    ++s.N;
  }
  return s;
}

// The yearly sum (MJ/m2) and count of the defined hours of a variable.
inline TColumnSum HourlySum(const TVarSimulList& list, TVarIdent id) {
  TColumnSum s;
  TVarSimul* v = list.VarSimulByIdent(id);
  if (!v) return s;
  for (int h = 1; h <= v->NValHor; ++h) {
    const double x = v->ValueN(h, vaHour);
    if (x < -98.9) continue;
    s.Sum += x;
    ++s.N;
  }
  return s;
}

}  // namespace tarvik::import_test
