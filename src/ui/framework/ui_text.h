#pragma once
// A text of the program's table (Texts.csv) in the current language, as a widget takes it: every caption a dialog
// sets in SetTextLanguage comes through here.
#include <string>
#include <string_view>

#include <QString>

#include "util/core/texts.h"

namespace tarvik::ui {

inline QString UiText(std::string_view aKey, tTextOptions aOptions = 0) {
  return QString::fromStdString(T(aKey, aOptions));
}

// A caption named by its key of Texts.csv and the key's options: what a dialog registers with the framework
// (TFormAnc::SetCaption, the row builder, the button row) so that the caption is looked up again at every texting
// (before the first show and at F9). An empty key stands for no text.
struct TTextKey {
  TTextKey() = default;
  TTextKey(const char* aKey, tTextOptions aOptions = 0) : Key(aKey != nullptr ? aKey : ""), Options(aOptions) {}
  TTextKey(std::string aKey, tTextOptions aOptions = 0) : Key(std::move(aKey)), Options(aOptions) {}
  // A key followed by a sign that is the same in every language ("   (Vmax)"): the caption is the key's text and
  // the sign, looked up again at every texting like any other.
  TTextKey(const char* aKey, tTextOptions aOptions, QString aSuffix)
      : Key(aKey != nullptr ? aKey : ""), Options(aOptions), Suffix(std::move(aSuffix)) {}
  std::string Key;
  tTextOptions Options = 0;
  QString Suffix;
  bool Empty() const { return Key.empty(); }
  // The text in the current language; without a key the sign alone, a caption that is the same in every
  // language ("Check From EXCEL").
  QString Text() const { return Empty() ? Suffix : UiText(Key, Options) + Suffix; }
};

}  // namespace tarvik::ui
