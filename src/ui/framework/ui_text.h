#pragma once
// A text of the program's table (Texts.csv) in the current language, as a widget takes it: every caption a dialog
// sets in SetTextLanguage comes through here.
#include <string_view>

#include <QString>

#include "util/core/texts.h"

namespace tarvik::ui {

inline QString UiText(std::string_view aKey, tTextOptions aOptions = 0) {
  return QString::fromStdString(T(aKey, aOptions));
}

}  // namespace tarvik::ui
