#pragma once
// What the stand-alone and pumping system dialogs share in showing a check: the colour of its severity.
#include <QString>

#include "util/core/error_rec.h"

namespace tarvik::ui {

// The severity's colour of a check (information in dark blue) as a style sheet colour.
inline QString SystemCheckColor(const tErrorRec& aRec) {
  const uint32_t c = GetErrorColor(aRec.ErrCode, 0xCD0000);
  return QStringLiteral("#%1%2%3")
      .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

}  // namespace tarvik::ui
