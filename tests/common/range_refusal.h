#pragma once
// Values refused at reading for their range: a stored text with one tag given another value, and the checks of
// the refusal (a fatal error whose message names the tag, quotes the value and gives the range; the shipped
// texts must be loaded for the range's words).
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "util/core/error_rec.h"

namespace tarvik::test {

// aText with the value of the first line "  <aTag>=" replaced by aValue (empty when the tag is missing).
inline std::string WithTagValue(const std::string& aText, std::string_view aTag, std::string_view aValue) {
  const std::string key = "  " + std::string(aTag) + "=";
  const size_t at = aText.find(key);
  if (at == std::string::npos) return {};
  std::string out = aText;
  const size_t from = at + key.size();
  out.replace(from, out.find("\r\n", from) - from, aValue);
  return out;
}

// Whether the read refused the value as it should, or read it.
inline void ExpectRangeRefusal(const tErrorRec& aRec, bool aRefused, std::string_view aTag, std::string_view aValue,
                               const std::string& aWhat) {
  if (!aRefused) {
    EXPECT_TRUE(aRec.HasNoFatalError()) << aWhat << ": " << aRec.EMessage;
    return;
  }
  EXPECT_TRUE(aRec.HasFatalError()) << aWhat;
  EXPECT_NE(aRec.EMessage.find(std::string(aTag) + " read as " + std::string(aValue) + ": outside its range"),
            std::string::npos)
      << aWhat << ": " << aRec.EMessage;
}

}  // namespace tarvik::test
