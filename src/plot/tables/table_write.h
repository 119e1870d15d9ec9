#pragma once
// The writing of a drawn cell table's values to a text file, without a screen: the folder and the name proposed,
// the checks of the date range, and the writing itself with every setting of the table and of the thread given
// back afterwards, also when the file cannot be written.
//
// The table keeps what the user chose (comments, folder, file name, dates); the separator choice is the caller's
// (the preference "File Field separator": 1 semicolon, 2 comma, 3 TAB).
#include <cstdint>
#include <string>

#include "util/text/date_type.h"

namespace tarvik {

class TTableau;

// The field separator of a choice 1..3 (';', ',', TAB); '\0' for any other value.
char TableWriteSeparator(int aTypeSepar);

// The table's folder (the user's "UserData" folder, created with its parents, when the table has none) and, with
// aAutosetName, a table file name not used yet in that folder nor in aFolder2 (the character before the extension
// stepped through "0".."9", "A".."Z"). Answers the full file name the dialog proposes.
std::string PrepareTableWrite(TTableau& aTable, bool aAutosetName, const std::string& aUserDataFolder,
                              const std::string& aFolder2);

// Whether the range to write ends before it begins (compared on the day).
bool TableWriteRangeReversed(const TTableau& aTable);
// The range mended after an end before the beginning: the beginning within the data, the end one step of the
// table later (720 hours, 30 days or 12 months) and within the beginning and the data's end.
void MendTableWriteRange(TTableau& aTable);

struct TTableWriteResult {
  bool Ok = false;
  int16_t IOError = 0;  // the file's error code when not Ok
  std::string Why;      // what failed, when not Ok
};

// Writes the table's head comments and rows to aFileName with the separator (the file appears only complete);
// a written file leaves that separator as the table's, a failed one the table's own; the output mode and stream
// and the thread's decimal-character setting are as before afterwards, whatever happened; the table is painted
// again on its own surface.
TTableWriteResult WriteTableFile(TTableau& aTable, const std::string& aFileName, char aSeparator);

}  // namespace tarvik
