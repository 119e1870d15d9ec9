#pragma once
// The error record: errors travel as values through the whole system.
#include <cstdint>
#include <string>

#include "util/date_type.h"
#include "util/error_codes.h"

namespace tarvik {

// Ordered: severities compare by their order.
enum tErrorSeverity : uint8_t {
  esNone,
  esAcknowledged,
  esInfo,
  esWellDef,
  esWarning,
  esSerious,
  esFatal,
  esBlocking,
};

struct tErrorRec {
  TErrorCode ErrCode = ecNone;
  int32_t ErrParam = 0;
  int32_t ErrOldNo = 0;
  int32_t ErrIndex = 0;  // 1-based position in the error list it was added to
  int32_t HelpContext = 0;
  uint32_t EState = 0;
  std::string EMessage;
  std::string EContext;
  std::string EAdvice;
  std::string EFileName;
  double RValue = -9999.0;
  int32_t IValue = -9999;
  TDate DateVal = kDefaultDate;
};

}  // namespace tarvik
