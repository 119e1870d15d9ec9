#pragma once
// The fonts of the system: whether a font is installed, and the system's message font and the screen's resolution
// written to the program log, so that a report of texts cut or overlapping in a user's windows can be read against
// the font and the pixels per inch that user's desktop gives.
#include <string>
#include <string_view>

class QWidget;

namespace tarvik::ui {

// One log line each (ltNorm, class "Util.VarD", method "GetSystemFontInfo"): the message font's height, width,
// escapement, orientation, weight, italic, underline, strikeout, character set, output and clip precision,
// quality, pitch and face name, its smoothing, and aForm's horizontal and vertical pixels per inch (the primary
// screen's when aForm is null).
void GetSystemFontInfo(const QWidget* aForm);

// The font name when the system's font list holds it (in any case), else "Arial".
std::string FontOrArial(std::string_view aFontName);

}  // namespace tarvik::ui
