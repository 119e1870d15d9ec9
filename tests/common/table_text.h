#pragma once
// A table copied as text (one line a row, cells separated by aSep) split into its non-empty rows of cells, the
// line ends of either kind taken off.
#include <sstream>
#include <string>
#include <vector>

namespace tarvik::test {

inline std::vector<std::vector<std::string>> TableTextRows(const std::string& aText, char aSep = ';') {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(aText);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> f;
    std::string cell;
    std::istringstream ls(line);
    while (std::getline(ls, cell, aSep)) f.push_back(cell);
    rows.push_back(f);
  }
  return rows;
}

}  // namespace tarvik::test
