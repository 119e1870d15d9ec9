#pragma once
// The vendor rules files ("SolarEdge_Rules.csv", "Huawei_Rules.csv", "Sungrow_Rules.csv"): plain text in the
// read-only data folder, one rule a line with ";"-separated fields. Shared reading and matching.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "util/core/error_rec.h"

namespace tarvik {

// Lines longer than this are cut.
inline constexpr size_t kRulesLineLimit = 200;

// The path of a rules file in the read-only data folder.
std::string RulesFilePath(std::string_view aFileName);

// Reads the file line by line (line ends CR, LF or CRLF; lines cut at kRulesLineLimit) and passes each line to
// aLine. A file that cannot be opened (a file in use: after a second attempt) gives efIOF_Generic_IOError with the
// stream's error number; aLine is then never called.
tErrorRec ReadRulesLines(const std::string& aPath, const std::function<void(const std::string&)>& aLine);

// Whether aModel, upper-cased and trimmed, contains aField, upper-cased and trimmed (two empty texts match, one
// empty text never does).
bool RulesContains(std::string_view aModel, std::string_view aField);

// Field aCol (from 1) of a rules line, as written.
std::string RulesField(std::string_view aLine, int aCol);
int32_t RulesFieldInt(std::string_view aLine, int aCol);
double RulesFieldReal(std::string_view aLine, int aCol);

}  // namespace tarvik
