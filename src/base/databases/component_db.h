#pragma once
// The read-only component databases: whether a database file is stored enciphered, and the version stamps of the
// module, inverter and battery databases (the first field of line 1).
//
// Three databases of the delivered product ("PVModuleDB.csv", "InverterDB.csv", "BatteriesDB.csv") are stored
// enciphered (RC4 over the whole file); databases written by hand or by other tools are plain text. A plain file
// is recognised by its first bytes, so that both forms are read: see IsEncipheredDataFile.
#include <string>
#include <string_view>

#include "base/objects/obj_pv_types.h"
#include "util/core/version_number.h"

namespace tarvik {

// Database file names of the component kinds.
inline constexpr std::string_view kPVModuleDB = "PVModuleDB.csv";
inline constexpr std::string_view kInverterDB = "InverterDB.csv";
inline constexpr std::string_view kBatteryDB = "BatteriesDB.csv";

// Whether the kind's database is one of those the product delivers enciphered.
bool IsEncipheredDatabaseKind(tObjPVType aKind);

// Whether a data file must be deciphered before reading. A file is plain text when it begins with a Unicode
// byte-order mark, or when its first 512 bytes (the whole file when shorter) hold a line end and no control byte
// other than TAB, LF and CR. A deciphered stream is random-looking: the odds that 512 such bytes pass are nil.
// A missing or empty file counts as plain (there is nothing to decipher).
bool IsEncipheredDataFile(const std::string& aPath);
// The same test on the first bytes of a file.
bool LooksEnciphered(std::string_view aHead);

// The version stamp of a database file: the first field of its first line ("7.4.1;..."), the whole line when it
// holds no ";". The zero version for a missing file or one that cannot be read.
TVersion ReadDatabaseVersion(const std::string& aPath);

class TDatabaseUtility {
 public:
  static TVersion GetPVModuleDBVersion(const std::string& aPathToDataRO);
  static TVersion GetInverterDBVersion(const std::string& aPathToDataRO);
  static TVersion GetBatteryDBVersion(const std::string& aPathToDataRO);
};

}  // namespace tarvik
