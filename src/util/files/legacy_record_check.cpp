/*
 * Keeps the first failure met while a record is read, so that the message gives the place where
 * reading went wrong and not a later consequence. Check and RecordEnd note a code and a position
 * through Fail, Take stores an embedded reader's error instead, and once either is set the other
 * calls leave it alone.
 */
#include "util/files/legacy_record_check.h"

#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "util/files/file_errors.h"

namespace tarvik {

bool TLegacyRecordCheck::Fail(int16_t aCode) {
  if (!Failed()) {
    fCode = aCode;
    fPosition = fStream.Position();
  }
  // False in every case, so that a caller can note the failure and return in one statement.
  return false;
}

bool TLegacyRecordCheck::Check() {
  if (Failed()) return false;
  if (fStream.IOError != 0) return Fail(fStream.IOError);
  if (fStream.EndFile()) return Fail(kIOErrReadPastEnd);
  return true;
}

bool TLegacyRecordCheck::RecordEnd() {
  // Judged before ReadCLN, whose own outcome replaces IOError.
  const bool sound = Check();
  const int64_t before = fStream.Position();
  fStream.ReadCLN();  // read in every case: the reader stays where it always was in the record
  if (!sound) return false;
  if (fStream.IOError != 0) return Fail(fStream.IOError);
  // Fewer than three bytes left: the stream takes them silently.
  if (fStream.Position() - before < 3) return Fail(kIOErrReadPastEnd);
  return true;
}

void TLegacyRecordCheck::Take(const tErrorRec& aRead) {
  if (!Failed() && aRead.ErrCode == efIOF_ErrorReadingFile) fTaken = aRead;
}

tErrorRec TLegacyRecordCheck::Result(const std::string& aContext) const {
  if (!fTaken.IsEmpty()) return fTaken;
  tErrorRec rec;
  if (fCode == 0) return rec;
  const std::string position = std::to_string(fPosition), size = std::to_string(fStream.Size());
  rec.SetError(efIOF_ErrorReadingFile, {}, fStream.NomFich,
               aContext + ": " + FileErrorText(fCode) + "\r\n" + T("ActualPosXXSizeYY", {position, size}));
  rec.EContext = aContext;
  rec.EFileName = fStream.NomFich;
  return rec;
}

}  // namespace tarvik
