#include "base/databases/component_db.h"

#include <fstream>

#include "util/files/file_utils.h"
#include "util/files/mem_str.h"
#include "util/files/path_utils.h"

namespace tarvik {

namespace {
// The header of the version line is short: longer lines are cut.
constexpr int kVersionLineLimit = 255;
constexpr size_t kSniffBytes = 512;
}  // namespace

bool IsEncipheredDatabaseKind(tObjPVType aKind) {
  return aKind == pvModule || aKind == pvGInverter || aKind == pvBattery;
}

bool LooksEnciphered(std::string_view h) {
  if (h.empty()) return false;
  if (h.starts_with("\xEF\xBB\xBF") || h.starts_with("\xFF\xFE") || h.starts_with("\xFE\xFF")) return false;
  bool lineEnd = false;
  for (unsigned char c : h) {
    if (c == '\n' || c == '\r') {
      lineEnd = true;
    } else if (c < 0x20 && c != '\t') {
      return true;
    }
  }
  // A short plain file may hold one line without end; a full sample without any line end is no database text.
  return !lineEnd && h.size() >= kSniffBytes;
}

bool IsEncipheredDataFile(const std::string& aPath) {
  std::ifstream f(aPath, std::ios::binary);
  if (!f) return false;
  std::string head(kSniffBytes, '\0');
  f.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(f.gcount()));
  return LooksEnciphered(head);
}

TVersion ReadDatabaseVersion(const std::string& aPath) {
  TVersion v;
  if (!FichExiste(aPath)) return v;
  TDOSMemStr stream(aPath, dosRead, IsEncipheredDataFile(aPath), kVersionLineLimit);
  if (stream.IOError != 0) return v;
  const std::string line = stream.ReadLn();
  const size_t p = line.find(';');
  v.Parse(p == std::string::npos ? std::string_view(line) : std::string_view(line).substr(0, p));
  return v;
}

TVersion TDatabaseUtility::GetPVModuleDBVersion(const std::string& aPathToDataRO) {
  return ReadDatabaseVersion(AddChemin(aPathToDataRO, std::string(kPVModuleDB)));
}

TVersion TDatabaseUtility::GetInverterDBVersion(const std::string& aPathToDataRO) {
  return ReadDatabaseVersion(AddChemin(aPathToDataRO, std::string(kInverterDB)));
}

TVersion TDatabaseUtility::GetBatteryDBVersion(const std::string& aPathToDataRO) {
  return ReadDatabaseVersion(AddChemin(aPathToDataRO, std::string(kBatteryDB)));
}

}  // namespace tarvik
