#pragma once
// Stored objects of the domain: their modification state, their common fields, the framing of their tagged text
// and the factory of object kinds.
//
// An object is written as a header line "PVObject_" + name + "=pv" + kind, its fields two spaces deeper
// ("Comment", "Version", "ParObj1", "ParObj2", "Flags", then the subclass's own), and the end line
// "End of PVObject pv" + kind at the header's depth. Each class registers its kind once (RegisterObjPVClass);
// CreateObjPVOfType then makes empty objects of a kind (object lists, legacy blocks, copies).
//
// A subclass: calls TObjPV(kind, parent) and then its own InitInst (a constructor cannot reach the override),
// overrides SetTagList (calling TObjPV::SetTagList first), InitInst, CopyInst and IsEqual (each calling the base
// for the common part), and NewInstance.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/objects/obj_pv_types.h"
#include "util/core/error_list.h"
#include "util/core/error_rec.h"
#include "util/tags/tagged_object.h"
#include "util/text/date_type.h"

namespace tarvik {

// TagOptions bits of a stored object, given by an embedding element.
inline constexpr int32_t kObjPVOptNoComment = 1 << 14;  // no "Comment" line
inline constexpr int32_t kObjPVOptNoVersion = 1 << 15;  // no "Version" line
inline constexpr int32_t kObjPVOptNoParObj = 1 << 16;   // no "ParObj1" / "ParObj2" lines

// Bit numbers of the modification word.
inline constexpr int kModifModified = 0;
inline constexpr int kModifInactive = 1;
inline constexpr int kModifFileImage = 2;
inline constexpr int kModifWarning = 3;
inline constexpr int kModifFatalError = 4;
// Asks for the older (pre-tag) layout when writing (components and commercial blocks).
inline constexpr int kModifOldLayout = 16;

// The modification state of a stored object: the modification word (bit 0 modified, 1 inactive, 2 the object
// is the image of its file, 3 warning, 4 fatal error; the other bits belong to the subclasses), the new-object
// mark, and the needs-saving and valid-results flags of objects that hold simulation results.
class TModifObjPV : public TTaggedObject {
 public:
  uint32_t GetModifVal() const { return Modif; }
  void SetModifVal(uint32_t value) { Modif = value; }
  void ResetModifVal() { Modif = 0; }
  void SetModifBit(int n);
  void RAZModifBit(int n);
  bool GetModifBit(int n) const { return n >= 0 && n < 32 && ((Modif >> n) & 1u) != 0; }
  // Clears the modification and state bits (the low byte).
  void ResetModifState() { Modif &= ~0xFFu; }

  // Bit 0. Any change of it also ends the file-image state.
  void SetModified(bool value);
  bool GetModified() const { return GetModifBit(kModifModified); }
  // Bit 1; a change ends the file-image state.
  void SetInactive(bool value);
  bool GetInactive() const { return GetModifBit(kModifInactive); }
  // True: the object matches its file: the low state byte is cleared, bit 2 set, and the object is no longer
  // new. False: clears bit 2.
  void SetFileImage(bool value);
  bool GetFileImage() const { return GetModifBit(kModifFileImage); }
  void SetWarning(bool value);
  bool GetWarning() const { return GetModifBit(kModifWarning); }
  void SetFatalError(bool value);
  bool GetFatalError() const { return GetModifBit(kModifFatalError); }
  // Clears both states, then sets the warning state for a warning and the fatal-error state for a serious,
  // fatal or blocking error.
  void UpdateEState(const tErrorRec& rec);

  // Just read from a file or a database line, or just saved: the file image, nothing to save. Virtual: an object
  // that changed itself while being read (a part the user chose to drop) stays to be saved.
  virtual void SetObjectLoaded();
  void SetObjectSaved();
  // Edited by the user: needs saving.
  void SetObjectEdited() { F_NeedsSaving = true; }
  // A simulation parameter changed: needs saving and its results are no longer valid.
  virtual void SetSimulParEdited();
  virtual void SetSimulationSuccessful() { F_HasValidResults = true; }
  // An object that had valid results must be saved again; its results are no longer valid.
  virtual void SetSimulationAborted();
  virtual void SetResultsLoaded() { F_HasValidResults = true; }
  virtual bool HasValidResults() const { return F_HasValidResults; }
  virtual bool NeedsSaving() const { return F_NeedsSaving; }

  // Never saved to (nor read from) a file.
  bool IsNewObj() const { return NewObj; }
  void RAZNewObj() { NewObj = false; }
  void SetNewObj() { NewObj = true; }

  // The whole modification state of another object.
  void CopyModifState(const TModifObjPV& source);

  uint32_t Modif = 0;
  bool NewObj = true;
  bool F_NeedsSaving = false;
  bool F_HasValidResults = false;
};

class TObjPV : public TModifObjPV {
 public:
  // Sets the kind and the parent; a new object: empty comment and file, UsesTags, new-object mark. The comment
  // stays empty rather than the kind's default name: the save dialogs and IsNewComment take an empty comment as
  // "still to be named", and the kinds whose new objects show a name (measured data, variants, shading objects)
  // set it in their own constructors.
  explicit TObjPV(tObjPVType kind = pvNone, TObjPV* parent = nullptr);
  ~TObjPV() override;

  std::string_view ClassName() const override { return "TObjPV"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  // ---- Virtual operations ----
  // Printing is not among them: the print options, the report blocks and the printable form of an object
  // (IPrintable, MakeObjectPrint) belong to the report layer above this one, which makes an object's printable
  // form from its kind; GetPrintTitle stays here since the lists and logs name an object by it.
  // The framing and the common tags: the header element first (when writing), "Comment" (unless TagOptions bit
  // 14), "Version" (unless bit 15), "ParObj1", "ParObj2" (unless bit 16) and "Flags" two spaces deeper; the end
  // line. Subclasses call it first, then append theirs at TagList->NSPIndent.
  void SetTagList(int options) override;
  // Reads one object from its header line to its end line.
  // - ewIOF_EndOfList, nothing consumed, when the first non-empty line closes an enclosing list;
  // - efIOE_UnexpectedPVObject when the header names another kind (the array kinds stand for each other);
  // - the older untagged form when the first line is "pv" + kind + ";" + comment or a two-byte kind code
  //   (ReadLegacy);
  // - efIOE_UnrecognizedPVObject, nothing consumed, for any other first line.
  // A stream on a file gives a top-level object its file name, folder and date. A read without error leaves the
  // object as the image of its file.
  tErrorRec Read(TDOSStr& stream) override;
  // Stamps the running program's version and today's date, writes the tag list, marks the object saved.
  // Returns the count of bytes written.
  int Write(TDOSStr& stream) override;
  // The version read from the object's file; when zero, the parent's; when still zero, the running program's.
  TVersion GetVersion() const override;

  // Back to the initial values of a new object (the base: common fields, modification state).
  virtual void InitInst(int options = 0);
  // Copies the common part of an object: comment, file name, folder and date, kind, Calcul, ParObj1/2, version,
  // UsesTags, parent, error list and modification state. Subclasses copy their own fields after calling it.
  virtual void CopyInst(const TObjPV& source);
  // Writes the object to a file (the result tells a failed save, which the caller must not take for a saved
  // file): folder (the kind's user folder when empty) and name become the object's; an
  // existing file is replaced only once the whole text is written; a missing folder is created. options bit 0:
  // Windows-1252 text without byte-order mark (characters it lacks become "?"), else UTF-8 with the mark.
  virtual tErrorRec WriteObj(const std::string& fileName, const std::string& folder = {}, int options = 0);
  // 0 when equal, else a mask of differences; bit 0: Calcul under calculMask, the trimmed comments (only when
  // compareComment), ParObj1 or ParObj2. The first difference goes to the log.
  virtual uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const;
  virtual void SetParentObj(TObjPV* parent) { fParent = parent; }
  // A component from its database line; the base knows no line: efCOM_InvalidCSVString.
  virtual tErrorRec GetFromString(std::string_view line);
  // The object's database line; "" in the base.
  virtual std::string SetToString() const { return {}; }
  // The name of the object's class: the kind's name without "pv". Not the translated ObjPVTypeName: the shading
  // objects take it as their first comment and look their caption up by it, and the scenes store those comments.
  virtual std::string ObjName() const { return ObjPVTypeToStr(ObjPVType); }
  // Image of the object in the 16-pixel image list ("" in the base).
  virtual std::string GetIconName() const { return {}; }
  // The title of the object's printed section: its comment, or its class name for an empty comment.
  virtual std::string GetPrintTitle() const;
  // Reads the object's lines after its header (the header was read by the enclosing reader).
  virtual tErrorRec ReadBody(TDOSStr& stream);
  // The older untagged form, after its first line: the version line (version, Calcul, ParObj1, ParObj2), then
  // ReadLegacyBody. Subclasses whose old files differ override it.
  virtual tErrorRec ReadLegacy(TDOSStr& stream);
  // The binary record of the older form; the base reads none: efGEN_FormatNoLongerSupp.
  virtual tErrorRec ReadLegacyBody(TDOSStr& stream);
  // The next read keeps the header alone: a kind whose file carries bulk data after it (a meteo file's hours) skips
  // that data; other kinds read as always. The database lists' keys of older files need no more.
  virtual void SetHeaderOnlyReading() {}

  // ---- Other operations ----
  TObjPV* GetParentObj() const { return fParent; }
  // Reads a whole object file: a bare name is looked for in the kind's user folder, then in its read-only folder.
  // 0 on success, else the error code (also in LastReadError); a failed read leaves the object as it was.
  int ReadObjet(const std::string& fileName);
  // What a read of a whole file (aPath, through aStream) gave back, checked for what the readers of the blocks
  // cannot see: a line cut at the stream's limit (the rest of the file would be read as other lines) and a tagged
  // file without its end line (cut short). Each is a fatal error naming the file and the line.
  tErrorRec CheckWholeFileRead(const TDOSStr& aStream, const tErrorRec& aRead, const std::string& aPath) const;
  tErrorRec LastReadError;
  // The default name of a new object of the kind: "New " + ObjName().
  std::string NewObjName() const { return "New " + ObjName(); }
  // A file name not yet used in the object's folder (CheminS, else the kind's user folder): the kind's new-file
  // name, then with "_1", "_2" ... before the extension. "" for kinds without files. Virtual: a variant's name is
  // that of its project.
  virtual std::string NewNomF() const;
  // The comment is still that of a new object (empty or the default name).
  bool IsNewComment() const;
  // The comments are the same, blanks at both ends and case ignored.
  bool IsEqualComment(const TObjPV& other) const;
  // The file name is empty or the placeholder "New" (with or without extension).
  bool IsNewFileName() const;
  // Bit 31 of Calcul: the object is a component of the program's read-only database, left as delivered.
  bool IsOriginalDB() const { return (Calcul >> 31) != 0; }
  void SetOriginalDB(bool value) { Calcul = value ? (Calcul | 0x80000000u) : (Calcul & 0x7FFFFFFFu); }
  // The object's origin, translated, first letter upper-case: "NewObject", "ModifiedParameters" (the origin
  // flag is then cleared), "OriginalXXDatabase" or "CustomParameters".
  std::string IsOriginalDBStr();
  // When the object has a parent, an error of rec goes to the parent's error list (option bit 4: also to the
  // own list; bit 5: the own list is appended to the parent's too) and the result is empty. Without a parent the
  // record comes back unchanged. context, when given, becomes the record's context.
  tErrorRec TransferErrorToParent(const tErrorRec& rec, int options, std::string_view context = {});
  // The save-dialog title: the kind's name in T("SavingXX") or (saveAs) T("SavingXXAs").
  std::string SaveObjComment(bool save, bool saveAs) const;
  // The object name, file name, file date ("dd/mm/yy hh:nn", month first with option bit 5) and comment, each
  // followed by the separator (options 15 = all four; bits 0..3 select them).
  std::string DescrASCII(int options, std::string_view separ) const;
  // Whether the comment (the object's description) is the object's own among the files of its kind: 3 when
  // another file of the kind already has it (blanks and case ignored), with the message "DescrExists",
  // "DescrDistinct" (caption "Save_Subst") when showMessage; 1 otherwise. newComment: the object goes to a new
  // file, so that its own file counts among the others.
  int VerifComment(bool showMessage, bool newComment);
  // The object's number in the database list of its kind (0 when it is in none or the kind has no list).
  // newObjL, stdObjL: whether the list, when it has to be filled for this, begins with the element of a new
  // object or with the standard element.
  int NoObjetListe(bool newObjL, bool stdObjL);
  // One line for logs: kind, comment, file name.
  std::string DisplayStr() const;

  // The header texts of the framing.
  std::string HeaderTagName() const { return "PVObject_" + VarName; }
  std::string HeaderValue() const { return std::string(ObjPVTypeValueName(ObjPVType)); }
  std::string EndTagText() const { return "End of PVObject " + std::string(ObjPVTypeValueName(ObjPVType)); }

  tObjPVType ObjPVType;
  std::string Comment;
  std::string NomF;     // file name without folder; empty for an object never saved
  std::string CheminS;  // folder of the file, with a trailing "/"
  TDate DateF = kDefaultDate;
  // The name after "PVObject_" (empty for a top-level file, the tag name for an embedded object).
  std::string VarName;
  // Flags of the object, free for subclasses but bit 31 (original database); "Flags", hexadecimal, always written.
  uint32_t Calcul = 0;
  // Two parameter numbers (components: first and last years of availability).
  int32_t ParObj1 = 0;
  int32_t ParObj2 = 0;
  // The object was read from, and is written in, the tagged text form.
  bool UsesTags = true;
  TErrorList ErrorList;
  // The end of a reading: loaded without a fatal error, else the error's text and line kept (BufErrObj, PosErrObj).
  void EndOfReading(const tErrorRec& aRec, const TDOSStr& aStream);
  std::string BufErrObj;  // text of the last read error
  int32_t PosErrObj = 0;  // line of the last read error
  bool LogReadEnable = true;
  // Running field position and separator while a database line is read.
  int fPosC = 0;
  char fCSVCar = ';';

 private:
  TObjPV* fParent = nullptr;
};

// ---- Factory ----

// A new empty object of a kind.
using TObjPVFactory = std::unique_ptr<TObjPV> (*)();
// Registers the class of a kind (a later registration replaces the former). Returns true (for static use).
bool RegisterObjPVClass(tObjPVType kind, TObjPVFactory factory);
// Whether a class is registered for the kind.
bool IsObjPVClassRegistered(tObjPVType kind);
// The class registered for a kind (null when none), so that a caller may put it back after replacing it.
TObjPVFactory RegisteredObjPVClass(tObjPVType kind);
// Creates a new, empty object of the kind into obj. A kind without a registered class gives
// efIOE_UnrecognizedPVObject with "ObjPVType = <kind> not supported" (also logged) and leaves obj null.
tErrorRec CreateObjPVOfType(tObjPVType kind, std::unique_ptr<TObjPV>& obj);
// The default name of a new object of the kind (NewObjName of a temporary object of its class); without a
// registered class, "New " + the kind's name.
std::string ObjPVTypeNewName(tObjPVType kind);
// Makes the tag lists able to create legacy objects (done by the first registration as well).
void InstallObjPVLegacyFactory();

// ---- Free routines ----

// The full path of the object file ReadObjetPV reads for a name: as given when it names a folder; else in the
// kind's user folder, then in its read-only folder. "" when no such file exists.
std::string FindObjectFile(tObjPVType kind, const std::string& fileName);
// Reads the object file of a kind by name into obj (a new object when obj is empty). A bare name is looked for
// in the kind's user folder, then in its read-only folder. ebIOF_FileNotFound when there is no such file (or,
// with the thread's ReadComponents off, for the component and meteo kinds); the reader's error otherwise. An
// object of the kind is always left in obj, even after a failed read. With useGlobalList a bare name of a kind
// that has a global database list (DatabaseListKinds, once the lists exist) is read through that list
// (ReadObjetPVFromList).
tErrorRec ReadObjetPV(tObjPVType kind, const std::string& fileName, std::unique_ptr<TObjPV>& obj,
                      bool useGlobalList = false);
// Replaces copy by a new object of the source's kind holding a copy of the source (CopyInst). Nothing when source
// is null. A kind that does not copy this way: "Object type <kind> not registrated" (message box captioned
// "Error"), copy stays the new empty object of the kind (null for a kind without class); the record tells the
// same.
tErrorRec DuplicateObjPV(const TObjPV* source, std::unique_ptr<TObjPV>& copy);
inline tErrorRec CopyObjPVOfKind(const TObjPV* source, std::unique_ptr<TObjPV>& copy) {
  return DuplicateObjPV(source, copy);
}
// The kind of a component line of text (the clipboard's text): 1 "PV_" (longer than 80 characters and of another
// length than lastLength), 2 "INV_", 3 "REG_", 4 "PMP_", 5 "RLP_" (longer than 100), 6 "BTR_", 9 "TS_" (with
// option 1: longer than 30 and of another length than lastLength); 0 for 20 bytes or fewer or anything else.
int GetClipBObjKind(std::string_view text, int lastLength = 0, int option = 0);

}  // namespace tarvik
