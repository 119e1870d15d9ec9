#pragma once
// The kinds of stored objects and what each kind has: file extension, numeric code of the oldest files, database
// list name, component database and its line prefix, workspace sub-folder, clipboard kind and dialog texts. The
// table itself is data (obj_pv_types.def); the routines below only look it up.
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tarvik {

enum tObjPVType : uint8_t {
#define TARVIK_OBJPV_KIND(kind, ...) kind,
#include "base/objects/obj_pv_types.def"
#undef TARVIK_OBJPV_KIND
};
static_assert(pvLast == 83, "84 kinds of stored objects, stored in one byte");

// A set of kinds.
class tObjPVTypeSet {
 public:
  constexpr tObjPVTypeSet() = default;
  tObjPVTypeSet(std::initializer_list<tObjPVType> kinds) {
    for (tObjPVType k : kinds) fBits.set(k);
  }
  bool Contains(tObjPVType kind) const { return kind <= pvLast && fBits.test(kind); }
  void Include(tObjPVType kind) {
    if (kind <= pvLast) fBits.set(kind);
  }
  void Exclude(tObjPVType kind) {
    if (kind <= pvLast) fBits.reset(kind);
  }
  bool Empty() const { return fBits.none(); }

 private:
  std::bitset<pvLast + 1> fBits;
};

// The variant kinds (pvVCalcul or pvVCalculMes).
using TTypeVCalcul = tObjPVType;

// The kind's value name as written in tag files ("pvModule"); "" outside the enumeration.
std::string_view ObjPVTypeValueName(tObjPVType kind);
// The kind named by a value name ("pvModule", case and surrounding blanks ignored); pvNone when none.
tObjPVType ObjPVTypeFromName(std::string_view name);
// The name without "pv" ("Module"); "Undef" for pvNone and values outside the enumeration.
std::string ObjPVTypeToStr(tObjPVType kind);
// The kind named "pv" + text (case ignored); pvNone when none.
tObjPVType StrToObjPVType(std::string_view text);
// The display name of a kind in the interface language (the text "ObjKind" + the name without "pv"); the name
// without "pv" for a kind that has no text (the kinds held only inside other objects).
std::string ObjPVTypeName(tObjPVType kind);
// What a menu names the kind's database ("Grid inverters"): the text "DatabaseOf" + the name without "pv", or the
// display name for a kind without that text.
std::string ObjPVTypeListCaption(tObjPVType kind);

// The kind's (first) file extension, with its leading "." on request; "" for a kind without files.
std::string ObjPVTypeExt(tObjPVType kind, bool withDot = false);
// The kind of a file from its extension (case ignored): the table's extensions, then "CM" + digit for measured
// variants and "V" + two characters for variants. pvNone for an extension of no kind.
tObjPVType ObjPVTypeOfFile(std::string_view fileName);
// The numeric code of the oldest binary files (0 when the kind has none).
uint16_t ObjPVTypeFileCode(tObjPVType kind);
// The first kind from 1 to 82 whose file code is code; pvNone when none.
tObjPVType ObjPVTypeFromFileCode(uint16_t code);
inline tObjPVType ObjPVTypeOfCode(uint16_t code) { return ObjPVTypeFromFileCode(code); }
// The database list name ("" for kinds without one), with ".lst" on request.
std::string ObjPVTypeListName(tObjPVType kind, bool withExt = false);
// The kind's component database file in the read-only data folder ("" when none) and the prefix of the first
// field of its component lines ("PV_", "INV_" ...; "" when none).
std::string_view ObjPVTypeCSVDatabase(tObjPVType kind);
std::string_view ObjPVTypeCSVPrefix(tObjPVType kind);
// The kind number of a component line on the clipboard (1 modules ... 6 batteries; 0 none).
int ObjPVTypeClipKind(tObjPVType kind);
// The file name of a new object of the kind ("New.SIT", "*.MEF"); "" for kinds without one.
std::string ObjPVTypeNewFileName(tObjPVType kind);
// The text key naming the kind in save dialogs ("ThePVModule" ...), "UndefinedName" for the others.
std::string_view ObjPVTypeSaveKey(tObjPVType kind);
// The choice-dialog title: T("ChoosingXX") (option 0) or T("DeletingXX") (option 1) around the kind's phrase.
std::string ObjPVTypeCaption(tObjPVType kind, int option = 0);
inline std::string ObjPVTypeChoiceTitle(tObjPVType kind, bool deleting) { return ObjPVTypeCaption(kind, deleting); }

// Folders. The workspace data folder ("<root>/Tarvik7.0_Data/") is set by the workspace layer at start-up and
// at every workspace switch; until then the user folders are the relative names alone.
inline constexpr std::string_view kWorkspaceDataFolder = "Tarvik7.0_Data";
void SetObjPVTypeDataRoot(const std::string& dataPath);
const std::string& ObjPVTypeDataRoot();
// The kind's sub-folder of the data folder ("Sites", "PVmodules" ...; "" when none).
std::string_view ObjPVTypeSubDir(tObjPVType kind);
// "ComposPV/" + sub-folder for the component kinds, addresses, clients and prices; the sub-folder otherwise.
std::string ObjPVTypeRelDir(tObjPVType kind);
// The kind's folder with a trailing "/": in the user's data folder, or (readOnly) in the read-only data folder's
// "Tarvik7.0_Data". pvParams and pvCurrency live in the read-only data folder itself.
std::string ObjPVTypeDir(tObjPVType kind, bool readOnly = false);

}  // namespace tarvik
