#pragma once
// The component dialogs' exchange with a spreadsheet through the clipboard: the component as one database line
// copied, a line read back. A line longer than a database line can be is refused with a message, never cut.
#include <functional>
#include <optional>
#include <string>

#include <QString>

#include "base/objects/obj_pv_types.h"

namespace tarvik {
class TPrint;
class IPrintable;
}

namespace tarvik {
class TObjPV;
}

namespace tarvik::ui {

class TComponentForm;

// The longest database line a component dialog reads (characters).
inline constexpr size_t kComponentLineMax = 2000;

// aObject's line on the clipboard (";" between the values where the list separator is the decimal character), the
// dialog's CopySize set to its length, and the box saying where it can go (aTheObjectKey names the object: "the PV
// module", aWorkbook the table the box offers to paste it in). False, said in a box, when the clipboard cannot be
// written.
bool ExportComponentLine(TComponentForm& aForm, const TObjPV& aObject, const char* aTheObjectKey,
                         const char* aWorkbook = "...Data\\Other\\Components.xls");

// aObject's report alone in the print preview; an error of the preview is said in a box and logged as coming from
// aClassName's OnClickPrint (the dialog goes on).
// aOptions, when given, adds the dialog's own choices to the report's options before the preview opens.
void PreviewComponentReport(TComponentForm& aForm, TObjPV& aObject, const char* aClassName,
                            const std::function<void(TPrint&, IPrintable&)>& aOptions = {});

// The clipboard's text for a paste; none when the clipboard cannot be read, or when its first line is longer than
// kComponentLineMax (said in a box).
std::optional<std::string> ReadComponentLine(TComponentForm& aForm);

// What a paste says in the words of its component: the reading's findings (before "do you want to keep the data?"),
// the file name another component of the database already has (before "if you don't want to replace it..."), and
// the component's data about to be overwritten (before "paste them anyway?").
struct TComponentPasteTexts {
  QString ReadErrors;
  std::function<QString(const std::string& aNomF)> FileExists;
  QString Overwrite;
};

// The clipboard's line read into aComponent, with the checks every component dialog makes: the line is read first
// into aProbe (a component of the same class, so that a refusal leaves aComponent untouched); a line that is no
// database line is said and refused, one read with findings is kept only when the user says so; a file name that
// another component of aKind's database already has is said (the paste goes on), else a component that is not new
// is overwritten only when the user says so (asked only with aAskOverwrite). Once read, the dialog's CopySize is
// the line's length and the clipboard is emptied. False when nothing was read.
bool PasteComponentLine(TComponentForm& aForm, TObjPV& aComponent, TObjPV& aProbe, tObjPVType aKind,
                        const TComponentPasteTexts& aTexts, bool aAskOverwrite = true);

}  // namespace tarvik::ui
