/*
 * Answers questions about a kind of object from one compile-time table, whose rows come from
 * including obj_pv_types.def and are indexed by the kind's numeric value. Most getters go through
 * Info, which maps an out-of-range value to the pvNone row, while searches by name, extension or
 * code scan the rows and give pvNone when nothing matches. The folder functions join a row's
 * sub-folder to the data root, the only state here that changes, or to the read-only path of
 * RuntimeEnv.
 */
#include "base/objects/obj_pv_types.h"

#include <array>
#include <cctype>

#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Rows are initialised by position from the macro's arguments, so the order of these fields has to
// stay that of the row macro below. Name is the enumerator's own spelling, "pv" included.
struct TKindInfo {
  std::string_view Name;
  std::string_view Ext;
  uint16_t FileCode;
  std::string_view ListName;
  std::string_view CSVDatabase;
  std::string_view CSVPrefix;
  std::string_view SubDir;
  bool ComposPV;
  int ClipKind;
  std::string_view CaptionKey;
  std::string_view SaveKey;
  std::string_view NewName;
};

constexpr std::array<TKindInfo, pvLast + 1> kKinds = {{
#define TARVIK_OBJPV_KIND(kind, ext, code, list, db, prefix, sub, compos, clip, caption, save, newName) \
  {#kind, ext, code, list, db, prefix, sub, compos, clip, caption, save, newName},
#include "base/objects/obj_pv_types.def"
#undef TARVIK_OBJPV_KIND
}};

// The table is in enumeration order.
constexpr bool TableInOrder() {
  int i = 0;
// Walks the list again and compares each entry's spelling and enumeration value with row i, then
// the total. Indexing by kind rests on this, and a mismatch stops the build.
#define TARVIK_OBJPV_KIND(kind, ...) \
  if (kKinds[i].Name != #kind || i != kind) return false; \
  ++i;
#include "base/objects/obj_pv_types.def"
#undef TARVIK_OBJPV_KIND
  return i == pvLast + 1;
}
static_assert(TableInOrder());

const TKindInfo& Info(tObjPVType kind) { return kKinds[kind <= pvLast ? kind : pvNone]; }

// The casts matter: std::toupper is undefined for a negative char, which an accented byte can be.
// Bytes are compared one by one, so UTF-8 letters outside ASCII match only when written alike.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Built on first use, so it can be called during static initialisation. ObjPVTypeDataRoot returns
// a reference to this same string, so a caller holding it sees every later change of root.
std::string& DataRoot() {
  static std::string root;
  return root;
}

// An empty path stays empty: with no root set, a folder remains relative ("Sites/") instead of
// becoming "/Sites/".
std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

}  // namespace

std::string_view ObjPVTypeValueName(tObjPVType kind) { return kind <= pvLast ? kKinds[kind].Name : std::string_view{}; }

tObjPVType ObjPVTypeFromName(std::string_view name) {
  name = TrimSpacesView(name);
  for (size_t i = 0; i < kKinds.size(); ++i)
    if (EqualNoCase(kKinds[i].Name, name)) return static_cast<tObjPVType>(i);
  return pvNone;
}

std::string ObjPVTypeToStr(tObjPVType kind) {
  if (kind == pvNone || kind > pvLast) return "Undef";
  return std::string(kKinds[kind].Name.substr(2));
}

tObjPVType StrToObjPVType(std::string_view text) {
  text = TrimSpacesView(text);
  if (text.empty()) return pvNone;
  for (size_t i = 1; i < kKinds.size(); ++i)
    if (EqualNoCase(kKinds[i].Name.substr(2), text)) return static_cast<tObjPVType>(i);
  return pvNone;
}

std::string ObjPVTypeName(tObjPVType kind) {
  const std::string key = std::string("ObjKind") + ObjPVTypeToStr(kind);
  const std::string name = T(key, 0, true);
  return name.empty() ? ObjPVTypeToStr(kind) : name;
}

std::string ObjPVTypeListCaption(tObjPVType kind) {
  const std::string key = std::string("DatabaseOf") + ObjPVTypeToStr(kind);
  const std::string caption = T(key, 0, true);
  return caption.empty() ? ObjPVTypeName(kind) : caption;
}

std::string ObjPVTypeExt(tObjPVType kind, bool withDot) {
  std::string_view ext = Info(kind).Ext;
  if (ext.empty()) return {};
  return withDot ? "." + std::string(ext) : std::string(ext);
}

tObjPVType ObjPVTypeOfFile(std::string_view fileName) {
  // The folder is cut off before the dot is looked for, otherwise "plant.v2/readme" would yield
  // the extension "v2/readme".
  const size_t slash = fileName.find_last_of("/\\");
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  const size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return pvNone;
  const std::string_view ext = fileName.substr(dot + 1);
  if (ext.empty()) return pvNone;
  for (size_t i = 1; i < pvLast; ++i)
    if (!kKinds[i].Ext.empty() && EqualNoCase(kKinds[i].Ext, ext)) return static_cast<tObjPVType>(i);
  // Variants carry their index in the extension: "VC0" ... and "CM0" ... ("CMM" is taken above).
  const auto up = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
  if (ext.size() == 3 && up(ext[0]) == 'C' && up(ext[1]) == 'M' && std::isdigit(static_cast<unsigned char>(ext[2])))
    return pvVCalculMes;
  // Reached only after the table and the "CM" rule, so a three-letter extension listed there keeps
  // its kind. Here "vc3" gives pvVCalcul.
  if (ext.size() == 3 && up(ext[0]) == 'V') return pvVCalcul;
  return pvNone;
}

uint16_t ObjPVTypeFileCode(tObjPVType kind) { return Info(kind).FileCode; }

tObjPVType ObjPVTypeFromFileCode(uint16_t code) {
  // Zero marks a kind without a code, so it has to be refused before the search or the first such
  // kind would match.
  if (code == 0) return pvNone;
  for (int i = 1; i <= 82; ++i)
    if (kKinds[static_cast<size_t>(i)].FileCode == code) return static_cast<tObjPVType>(i);
  return pvNone;
}

std::string ObjPVTypeListName(tObjPVType kind, bool withExt) {
  std::string name(Info(kind).ListName);
  if (withExt && !name.empty()) name += ".lst";
  return name;
}

std::string_view ObjPVTypeCSVDatabase(tObjPVType kind) { return Info(kind).CSVDatabase; }
std::string_view ObjPVTypeCSVPrefix(tObjPVType kind) { return Info(kind).CSVPrefix; }
int ObjPVTypeClipKind(tObjPVType kind) { return Info(kind).ClipKind; }

std::string ObjPVTypeNewFileName(tObjPVType kind) {
  const TKindInfo& k = Info(kind);
  // A "-" in the table means that the kind has no name for a new file.
  if (k.NewName == "-" || k.Ext.empty()) return {};
  return std::string(k.NewName) + "." + std::string(k.Ext);
}

std::string_view ObjPVTypeSaveKey(tObjPVType kind) {
  std::string_view key = Info(kind).SaveKey;
  return key.empty() ? std::string_view("UndefinedName") : key;
}

std::string ObjPVTypeCaption(tObjPVType kind, int option) {
  std::string_view key = Info(kind).CaptionKey;
  const std::string phrase = key.empty() ? ObjPVTypeName(kind) : T(key);
  return T(option == 1 ? "DeletingXX" : "ChoosingXX", {phrase});
}

void SetObjPVTypeDataRoot(const std::string& dataPath) { DataRoot() = WithSlash(dataPath); }
const std::string& ObjPVTypeDataRoot() { return DataRoot(); }

std::string_view ObjPVTypeSubDir(tObjPVType kind) { return Info(kind).SubDir; }

std::string ObjPVTypeRelDir(tObjPVType kind) {
  const TKindInfo& k = Info(kind);
  if (!k.ComposPV) return std::string(k.SubDir);
  // Without a sub-folder no slash is added here, ObjPVTypeDir puts the final one.
  return k.SubDir.empty() ? std::string("ComposPV") : "ComposPV/" + std::string(k.SubDir);
}

std::string ObjPVTypeDir(tObjPVType kind, bool readOnly) {
  if (kind == pvParams || kind == pvCurrency) return WithSlash(RuntimeEnv().DataROPath);
  const std::string rel = ObjPVTypeRelDir(kind);
  std::string base;
  if (readOnly) {
    base = WithSlash(RuntimeEnv().DataROPath) + std::string(kWorkspaceDataFolder) + "/";
  } else {
    base = DataRoot();
  }
  // With the read-only path "/opt/app" and the relative folder "Sites" this gives
  // "/opt/app/Tarvik7.0_Data/Sites/". An empty relative folder leaves the base, whose slash is not
  // doubled.
  return WithSlash(base + rel);
}

}  // namespace tarvik
