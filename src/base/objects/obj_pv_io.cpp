// Reading and writing whole object files, and the free routines around the object kinds.
#include <filesystem>
#include <memory>
#include <system_error>
#include <typeinfo>

#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "base/objects/obj_pv.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/files/file_errors.h"
#include "util/files/file_ops.h"
#include "util/files/file_utils.h"
#include "util/files/mem_str.h"
#include "util/tags/tag_list.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Longest line of an object file read (characters), and the line limit its writing stream is opened with.
constexpr int kObjFileLineLimit = 40000;
constexpr int kObjFileLineLimitWrite = 300;

bool HasFolder(std::string_view name) { return name.find_first_of("/\\") != std::string_view::npos; }

tErrorRec FileErrorRec(TErrorCode code, const std::string& path, const std::string& detail = {}) {
  tErrorRec rec;
  rec.SetError(code, {}, path, detail);
  rec.EFileName = path;
  return rec;
}

// Kinds that DuplicateObjPV copies: the shading objects, whose classes copy their whole content, and the
// contact and commercial records, which the same routine copies under the objects' own name (CopyObjPVOfKind)
// among the other stored kinds it lists.
const tObjPVTypeSet& DuplicableKinds() {
  static const tObjPVTypeSet kinds{pvShdObject,         pvShdGenObject,       pvShdArrayTable,     pvShdArrayRect,
                                   pvShdArrayPoly,      pvShdArrayShed,       pvShdArraySunShield, pvShdArrayTracking,
                                   pvShdArrayDome,      pvShdElemObject,      pvShdExtrudedPolygon, pvShdBifacialGround,
                                   pvShdGround,         pvShdBuilding,        pvShdGroundImage,    pvCommercial,
                                   pvAddress,           pvClient};
  return kinds;
}

// Kinds not read while the thread's ReadComponents setting is off.
const tObjPVTypeSet& ComponentReadKinds() {
  static const tObjPVTypeSet kinds{pvMeteo,     pvDataMeas,  pvModule, pvGInverter,   pvBattery,
                                   pvRegulator, pvGenerator, pvPump,   pvRegulPumping};
  return kinds;
}

// Whether the kind's user or read-only folder holds a file of the kind.
bool AnyFileOfKind(tObjPVType kind) {
  for (bool readOnly : {false, true}) {
    std::error_code ec;
    const std::filesystem::path dir(ObjPVTypeDir(kind, readOnly));
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec) && ObjPVTypeOfFile(it->path().filename().string()) == kind) return true;
  }
  return false;
}

}  // namespace

std::string FindObjectFile(tObjPVType kind, const std::string& fileName) {
  if (HasFolder(fileName)) return FichExiste(fileName) ? fileName : std::string();
  for (bool readOnly : {false, true}) {
    std::string path = AddChemin(ObjPVTypeDir(kind, readOnly), fileName);
    if (FichExiste(path)) return path;
  }
  return {};
}

int TObjPV::ReadObjet(const std::string& fileName) {
  LastReadError = {};
  const std::string path = FindObjectFile(ObjPVType, fileName);
  if (path.empty()) {
    LastReadError = FileErrorRec(ebIOF_FileNotFound, fileName);
    return LastReadError.ErrCode;
  }
  if (LogReadEnable) WriteLogMsg("Beg Reading " + path, ClassName(), "ReadObjet", ltNorm);
  // The whole file in memory, read once and closed: a reader that steps back costs no file access, and another
  // program may rewrite the file meanwhile.
  TDOSMemStr stream(path, dosRead, false, kObjFileLineLimit, true, 0, 1);
  if (stream.IOError != 0) {
    LastReadError = FileErrorRec(efIOF_ErrorReadingFile, path, FileErrorText(stream.IOError));
    return LastReadError.ErrCode;
  }
  // What the object held, to be put back when the file fails half-way: a failed read never leaves a mix of the
  // former object and part of the file.
  std::unique_ptr<TTaggedObject> keptBase = NewInstance();
  // (Only a copy of the object's own class holds all of it.)
  auto* kept = keptBase && typeid(*keptBase) == typeid(*this) ? dynamic_cast<TObjPV*>(keptBase.get()) : nullptr;
  if (kept != nullptr) kept->CopyInst(*this);
  const int32_t savedIndent = NSPIndent;
  NSPIndent = 0;
  tErrorRec rec = Read(stream);
  NSPIndent = savedIndent;
  rec = CheckWholeFileRead(stream, rec, path);
  if (LogReadEnable) WriteLogMsg("End Reading " + path, ClassName(), "ReadObjet", ltNorm);
  if (!rec.HasNoFatalError() && kept != nullptr) {
    const std::string bufErr = BufErrObj;
    const int32_t posErr = PosErrObj;
    CopyInst(*kept);
    BufErrObj = bufErr;
    PosErrObj = posErr;
  }
  LastReadError = rec;
  return rec.HasNoFatalError() ? 0 : rec.ErrCode;
}

int TObjPV::VerifComment(bool showMessage, bool newComment) {
  if (TrimSpaces(Comment).empty()) return 1;
  // The shared list of the kind when there is one; otherwise the kind's folders are listed for this question.
  std::unique_ptr<TListeObjetsPV> own;
  TListeObjetsPV* list = DatabaseListOfType(ObjPVType);
  if (list == nullptr) {
    // Without a file of the kind nothing can hold the description (and an empty list would be made to show its
    // new-object element).
    if (ObjPVTypeCSVDatabase(ObjPVType).empty() && !AnyFileOfKind(ObjPVType)) return 1;
    own = std::make_unique<TListeObjetsPV>(nullptr, 0, 0, ObjPVType);
    own->MessVide = false;
    list = own.get();
  }
  if (list->Count() == 0) {
    list->SetMask();
    list->SetListe();
  }
  if (list->ExistComment(Comment, newComment ? std::string() : NomF) == 0) return 1;
  if (showMessage)
    MessageBoxSafe(T("DescrExists") + "\r\n" + T("DescrDistinct"), T("Save_Subst", toCapital),
                   static_cast<uint16_t>(kMbOK | kMbIconWarning));
  return 3;
}

int TObjPV::NoObjetListe(bool newObjL, bool stdObjL) {
  TListeObjetsPV* list = DatabaseListOfType(ObjPVType);
  if (list == nullptr) return 0;
  // The flags only tell how a list still to be filled begins; a filled list keeps its own.
  if (list->Count() <= 1) {
    list->NewObjC = newObjL;
    list->StdObjC = stdObjL;
  }
  return list->NoObjetFich(NomF);
}

tErrorRec TObjPV::CheckWholeFileRead(const TDOSStr& aStream, const tErrorRec& aRead, const std::string& aPath) const {
  tErrorRec rec = aRead;
  if (UsesTags && aStream.FirstLongLine > 0) {
    // The cut line's rest was read as lines of their own: whatever followed is not what the file says (the older
    // binary form reads its records by size, not by lines).
    rec = {};
    rec.SetError(efIOF_ErrorReadingFile, {}, aPath,
                 T("Line") + " " + std::to_string(aStream.FirstLongLine) + ": " + FileErrorText(kIOErrLineTooLong) +
                     " (> " + std::to_string(aStream.NByteMax) + ")");
  } else if (!rec.HasFatalError() && UsesTags && TagList && !TagList->EndTagFound) {
    // A file that holds no end line was cut short: what was read is not the whole object, also when the values
    // read raised a warning on the way (a model that cannot be fitted to half a datasheet is only a symptom of it).
    rec = {};
    rec.SetError(efGEN_ReadFileAbort, {}, std::to_string(aStream.Position()), std::to_string(aStream.Text().size()),
                 aPath);
    rec.EMessage += "\r\n" + T("Line") + " " + std::to_string(aStream.NoLigne) + ", \"" + TagList->EndTag + "\"";
  }
  if (rec.NotEmpty() && rec.EFileName.empty()) rec.EFileName = aPath;
  return rec;
}

tErrorRec TObjPV::WriteObj(const std::string& fileName, const std::string& folder, int options) {
  // Option bit 0: Windows-1252 text without byte-order mark, for older programs that read no UTF-8.
  std::string dir = folder.empty() ? ObjPVTypeDir(ObjPVType) : folder;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  if (!dir.empty() && !DossierExiste(dir)) ForceDossier(dir);
  const std::string path = AddChemin(dir, fileName);
  // The stream writes a temporary file and renames it over the target only once every byte is written: a failed
  // write never destroys the existing file. (A second temporary "<name>.tmp~" of its own, as earlier versions
  // made, only widened the window in which a killed save leaves a stray file.)
  int16_t ioError = 0;
  {
    std::unique_ptr<TDOSStr> owned =
        (options & 1) != 0
            ? std::make_unique<TDosStrANSI>(path, dosCreate, kObjFileLineLimitWrite, true, 0, 2, dosDenyWrite)
            : std::make_unique<TDOSStr>(path, dosCreate, false, kObjFileLineLimitWrite, true, 0, 2, dosDenyWrite);
    TDOSStr& stream = *owned;
    if (stream.IOError == 0) {
      const bool wasNew = NewObj;
      const uint32_t modif = Modif;
      const bool needsSaving = F_NeedsSaving;
      // Bit 31 says the object in memory is the database's as delivered; a file written is the user's own (the
      // list that reads it back sets the bit again for a database element), as the shipped files are.
      const bool original = IsOriginalDB();
      SetOriginalDB(false);
      Write(stream);
      SetOriginalDB(original);
      stream.Close();
      ioError = stream.IOError;
      if (ioError != 0) {  // not saved after all
        NewObj = wasNew;
        Modif = modif;
        F_NeedsSaving = needsSaving;
      }
    } else {
      ioError = stream.IOError;
    }
  }
  if (ioError != 0) return FileErrorRec(efIOF_ErrorWritingFile, path, FileErrorText(ioError));
  NomF = NomFichSansChemin(path);
  CheminS = CheminFich(false, path);
  return {};
}

tErrorRec ReadObjetPV(tObjPVType kind, const std::string& fileName, std::unique_ptr<TObjPV>& obj,
                      bool useGlobalList) {
  tErrorRec rec;
  const TGlobalVars& gv = ThreadGlobalVars();
  if (!gv.ReadVariantWithResults) return rec;
  // Through the kind's global list, where its database lines, read-only files and user files are found alike. A
  // name with a folder names its own file and is read as it is.
  if (useGlobalList && !HasFolder(fileName) && DatabaseListKinds().Contains(kind) &&
      DatabaseListOfType(kind, false) != nullptr)
    return ReadObjetPVFromList(kind, fileName, obj, true);
  // Otherwise the object reads its file itself, not through a temporary list: most callers name the file with
  // its folder (a project's component beside it, an imported or exported file), which a list would look for in
  // the kind's folders only; a bare name finds the user's file before a read-only one of the same name, as the
  // lists let a user's file stand for the database's; and an object passed in is not lost to a file that fails
  // to read: ReadObjet puts its former content back.
  const bool wasEmpty = !obj;
  if (!obj || obj->ObjPVType != kind) {
    rec = CreateObjPVOfType(kind, obj);
    if (!obj) return rec;
  }
  if (!gv.ReadComponents && ComponentReadKinds().Contains(kind)) {
    rec.SetError(ebIOF_FileNotFound, {}, fileName);
    return rec;
  }
  obj->ReadObjet(fileName);
  rec = obj->LastReadError;
  if (rec.HasFatalError() && (rec.ErrCode == efGEN_FormatNoLongerSupp || rec.ErrCode == efIOE_TooMuchTagsSkipped)) {
    ThreadGlobalVars().WMHelpSection = 820;
    const std::string text = rec.EMessage + "\r\n\r\n" + T("DoYouWantToInvalideteIt");
    const int answer =
        MessageBoxSafe(text, T("ReadError", toCapital), static_cast<uint16_t>(kMbYesNo | kMbIconWarning | kMbHelp));
    if (answer == kIdYes) {
      const std::string path = HasFolder(fileName) ? fileName : FindObjectFile(kind, fileName);
      if (!path.empty()) RenommeFich(path, "$" + NomFichSansChemin(path));
    }
  }
  // A variable that was empty never keeps a half-read object.
  if (rec.HasFatalError() && wasEmpty) CreateObjPVOfType(kind, obj);
  return rec;
}

tErrorRec DuplicateObjPV(const TObjPV* source, std::unique_ptr<TObjPV>& copy) {
  tErrorRec rec;
  if (source == nullptr) return rec;
  const tObjPVType kind = source->ObjPVType;
  // A new empty object of the kind in every case (none for a kind without class); only the kinds listed copy.
  rec = CreateObjPVOfType(kind, copy);
  if (copy && DuplicableKinds().Contains(kind)) {
    copy->CopyInst(*source);
    return rec;
  }
  const std::string text = "Object type " + ObjPVTypeToStr(kind) + " not registrated";
  MessageBoxSafe(text, T("Error", toCapital), static_cast<uint16_t>(kMbOK | kMbIconWarning));
  rec = {};
  rec.ErrCode = efIOE_UnrecognizedPVObject;
  rec.EMessage = text;
  rec.EContext = "DuplicateObjPV";
  return rec;
}

int GetClipBObjKind(std::string_view text, int lastLength, int option) {
  if (text.size() <= 20) return 0;
  // The first non-empty line.
  std::string_view line;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    line = text.substr(pos, end - pos);
    if (line.find_first_not_of(" \t") != std::string_view::npos) break;
    line = {};
    pos = end + 1;
  }
  const auto len = static_cast<int>(line.size());
  const auto starts = [&](std::string_view p) { return line.substr(0, p.size()) == p; };
  if (starts("PV_")) return len > 80 && len != lastLength ? 1 : 0;
  if (starts("INV_")) return 2;
  if (starts("REG_")) return 3;
  if (starts("PMP_")) return 4;
  if (starts("RLP_")) return len > 100 ? 5 : 0;
  if (starts("BTR_")) return 6;
  if (starts("TS_") && (option & 1) != 0) return len > 30 && len != lastLength ? 9 : 0;
  return 0;
}

}  // namespace tarvik
