#pragma once
// What the stand-alone and pumping system dialogs share in showing a check: the colour of its severity, and
// colours of the model's rules as style sheet colours.
#include <QString>

#include "util/core/error_rec.h"

namespace tarvik::ui {

// A Windows colour value (0x00BBGGRR) as a style sheet colour.
inline QString StyleColour(uint32_t aBGR) {
  return QStringLiteral("#%1%2%3")
      .arg(aBGR & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((aBGR >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((aBGR >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// The severity's colour of a check (information in dark blue) as a style sheet colour.
inline QString SystemCheckColor(const tErrorRec& aRec) { return StyleColour(GetErrorColor(aRec.ErrCode, 0xCD0000)); }

}  // namespace tarvik::ui
