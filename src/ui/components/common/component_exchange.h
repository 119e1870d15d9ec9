#pragma once
// The component dialogs' exchange with a spreadsheet through the clipboard: the component as one database line
// copied, a line read back. A line longer than a database line can be is refused with a message, never cut.
#include <optional>
#include <string>

namespace tarvik {
class TObjPV;
}

namespace tarvik::ui {

class TComponentForm;

// The longest database line a component dialog reads (characters).
inline constexpr size_t kComponentLineMax = 2000;

// aObject's line on the clipboard (";" between the values where the list separator is the decimal character), the
// dialog's CopySize set to its length, and the box saying where it can go (aTheObjectKey names the object: "the PV
// module"). False, said in a box, when the clipboard cannot be written.
bool ExportComponentLine(TComponentForm& aForm, const TObjPV& aObject, const char* aTheObjectKey);

// aObject's report alone in the print preview; an error of the preview is said in a box and logged as coming from
// aClassName's OnClickPrint (the dialog goes on).
void PreviewComponentReport(TComponentForm& aForm, TObjPV& aObject, const char* aClassName);

// The clipboard's text for a paste; none when the clipboard cannot be read, or when its first line is longer than
// kComponentLineMax (said in a box).
std::optional<std::string> ReadComponentLine(TComponentForm& aForm);

}  // namespace tarvik::ui
