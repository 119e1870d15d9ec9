// Creating, reading and loading the objects of a database list's elements.
#include "base/objects/obj_load.h"

#include "base/databases/database_list.h"
#include "base/environment/app_version.h"
#include "util/core/error_list.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/core/version_number.h"
#include "util/files/dos_str.h"
#include "util/files/file_errors.h"
#include "util/files/file_ops.h"
#include "util/files/file_utils.h"
#include "util/files/mem_str.h"

namespace tarvik {

namespace {

constexpr const char* kListClass = "TListeObjetsPV";
// Longest line of an object file read here (characters).
constexpr int kObjFileLineLimit = 40000;
// Help topic of the box that offers to set an unreadable file aside.
constexpr int32_t kHelpSetAsideFile = 820;

// Restores the thread's ValErrMessage whatever way the reading leaves.
class TValErrMessageGuard {
 public:
  // Saves the value at construction. ReadObjPV leaves by several returns, and the destructor puts
  // the value back on each of them, also when the reading throws.
  TValErrMessageGuard() : fSaved(ThreadGlobalVars().ValErrMessage) {}
  ~TValErrMessageGuard() { ThreadGlobalVars().ValErrMessage = fSaved; }
  TValErrMessageGuard(const TValErrMessageGuard&) = delete;
  TValErrMessageGuard& operator=(const TValErrMessageGuard&) = delete;

 private:
  int32_t fSaved;
};

// CreateObjPVOfType in obj_pv.cpp writes the same text as its own literal. IsCreationFailure
// compares this text, so the two must stay equal.
constexpr const char* kCreateContext = "CreateObjPV";

// The list could not create an object of its kind (as opposed to a file that names an unknown kind).
bool IsCreationFailure(const tErrorRec& rec) {
  // The code alone does not decide: TObjPV::Read gives the same code for a header line it cannot
  // recognise, and there the file is at fault, not the kind of the list.
  return rec.ErrCode == efIOE_UnrecognizedPVObject && rec.EContext == kCreateContext;
}

// The running program's version; its own build version while none was set.
TVersion ProgramVersion() {
  const TVersion v = RuntimeVersion();
  // Version 0.0.0 counts as not set. Comparing with it would make practically every file look
  // newer than the program.
  return v.Major == 0 && v.Minor == 0 && v.Release == 0 ? kAppVersion : v;
}

tErrorRec UnrecognizedKind(tObjPVType kind, const char* what) {
  tErrorRec rec;
  rec.ErrCode = efIOE_UnrecognizedPVObject;
  rec.EMessage = "ObjPVType = " + ObjPVTypeToStr(kind) + what;
  rec.EContext = kCreateContext;
  return rec;
}

}  // namespace

const tObjPVTypeSet& CreatableObjPVKinds() {
  // Built once, at the first call, and handed out by reference. The language makes this first
  // construction thread-safe, and nothing can change the set afterwards.
  static const tObjPVTypeSet kinds{pvSite,
                                   pvMeteo,
                                   pvMeteoFormat,
                                   pvDataMeasFmt,
                                   pvMeteoMonth,
                                   pvMeteoTransp,
                                   pvDataMeas,
                                   pvHorizon,
                                   pvCollPlane,
                                   pvBiFacial,
                                   pvBiFacialSheds,
                                   pvBiFacialTrackers,
                                   pvProject,
                                   pvEnIncid,
                                   pvShading,
                                   pvShadingPartial,
                                   pvArray,
                                   pvMainArray,
                                   pvSubArray,
                                   pvModuleLayout,
                                   pvMLTable,
                                   pvSystem,
                                   pvLoad,
                                   pvUnavail,
                                   pvGridStorage,
                                   pvVCalcul,
                                   pvVCalculMes,
                                   pvModule,
                                   pvSandiaModule,
                                   pvIAM,
                                   pvAgeing,
                                   pvGInverter,
                                   pvDCConverter,
                                   pvBattery,
                                   pvRegulator,
                                   pvGenerator,
                                   pvPump,
                                   pvRegulPumping,
                                   pvAddress,
                                   pvClient,
                                   pvCommercial,
                                   pvSimulPlot,
                                   pvSimulFile,
                                   pvCompareMes,
                                   pvShdObject,
                                   pvShdGenObject,
                                   pvShdArrayTable,
                                   pvShdArrayRect,
                                   pvShdArrayPoly,
                                   pvShdArrayShed,
                                   pvShdArraySunShield,
                                   pvShdArrayTracking,
                                   pvShdArrayDome,
                                   pvShdElemObject,
                                   pvShdExtrudedPolygon,
                                   pvShdBifacialGround,
                                   pvShdGround,
                                   pvShdObjects,
                                   pvShdBuilding,
                                   pvShdGroundImage,
                                   pvShdFTable,
                                   pvShdFieldZone,
                                   pvDimensGrid,
                                   pvDimensIsole,
                                   pvDimensPump,
                                   pvHydrCircuit,
                                   pvCarbonBalance,
                                   pvCircuit,
                                   pvAgingResult};
  return kinds;
}

// Emptying obj first means that a caller never mistakes its former object for the new one. The
// supported kinds are tested before the registration, so a kind that is neither gives the box and
// not just the log line.
tErrorRec CreateObjPVChecked(tObjPVType kind, std::unique_ptr<TObjPV>& obj) {
  obj.reset();
  if (!CreatableObjPVKinds().Contains(kind)) {
    tErrorRec rec = UnrecognizedKind(kind, " not supported");
    MessageBoxSafe(rec.EMessage, "CreateObjPV", static_cast<uint16_t>(kMbOK | kMbIconWarning));
    return rec;
  }
  if (!IsObjPVClassRegistered(kind)) {
    tErrorRec rec = UnrecognizedKind(kind, " not registered");
    WriteLogMsg(rec.EMessage, kListClass, "CreateObjPV", ltWarn);
    return rec;
  }
  return CreateObjPVOfType(kind, obj);
}

tErrorRec CreateListObjPV(TListeObjetsPV& list, std::unique_ptr<TObjPV>& obj) {
  obj.reset();
  // The list's own creator is asked only for supported kinds. When it returns none,
  // CreateObjPVChecked still tries the registered factory, so the result is an error only when
  // that fails too.
  if (CreatableObjPVKinds().Contains(list.ObjPVTypeL)) obj = list.CreateObjPV();
  if (obj) return {};
  return CreateObjPVChecked(list.ObjPVTypeL, obj);
}

// Two flags carry the outcome to the end: failed says that the reading cannot be used as it is,
// spared that the object is handed back all the same. Only failed without spared destroys the
// object.
tErrorRec ReadObjPV(TListeObjetsPV& list, const std::string& aNomF, std::unique_ptr<TObjPV>& bNewObjPV) {
  tErrorRec rec;
  TGlobalVars& gv = ThreadGlobalVars();
  TValErrMessageGuard valErrGuard;
  gv.NTagsSkipped = 0;
  // Number conversion errors are recorded in ErrStr instead of being shown.
  gv.ValErrMessage = 1 << 8;
  // A count left by an earlier reading on this thread would otherwise be taken for a bad number in
  // this file.
  gv.ErrStr = 0;

  list.FreeObjPV(bNewObjPV);
  rec = CreateListObjPV(list, bNewObjPV);
  // Nothing is read into a kind without class: the caller learns which kind is missing.
  if (!bNewObjPV || aNomF.empty()) return rec;

  if (list.Chemin.empty()) list.SetMask();
  const std::string path = AddChemin(list.GetCheminByFileName(aNomF), aNomF);
  WriteLogMsg("Beg Reading  " + aNomF, kListClass, "ReadObjPV", ltNorm);
  // This return bypasses the destruction at the end, which is why the new empty object stays with
  // the caller.
  if (!FichExiste(path)) {
    rec.SetError(ebIOF_FileNotFound, {}, aNomF);
    WriteLogMsg("File \"" + path + "\"  not found", kListClass, "ReadObjPV", ltErr);
    return rec;
  }

  TObjPV& obj = *bNewObjPV;
  // Starts as true so that a file that cannot be opened counts as failed. It is cleared once the
  // stream is open, and the checks after the reading may set it again.
  bool failed = true;
  bool spared = false;
  {
    // The enclosing block ends the stream's life before the outcome is logged and the object
    // possibly freed, so LoadObjPV renames a file that this function no longer holds.
    TDOSMemStr stream(path, dosRead, false, kObjFileLineLimit, false, 0, 1);
    if (stream.IOError != 0) {
      // The messages of these codes name the file ("The file {1} is already open ...") and the error's text.
      rec.SetError(stream.IOError == kIOErrAccessDenied ? efIOF_FileAlreadyOpen : efIOF_Generic_IOError, {}, aNomF,
                   FileErrorText(stream.IOError));
      rec.ErrOldNo = stream.IOError;
      stream.IOError = 0;
    } else {
      failed = false;
      // Set before the reading so that the object's reader already knows its folder and name.
      obj.CheminS = CheminFich(false, stream.NomFich);
      obj.NomF = NomFichSansChemin(stream.NomFich);
      const int32_t savedIndent = obj.NSPIndent;
      // TObjPV::Read takes name, folder and date from the stream only at indent 0, so the object
      // is read as a top-level one and gets its own indent back afterwards.
      obj.NSPIndent = 0;
      rec = obj.Read(stream);
      obj.NSPIndent = savedIndent;
      // The reading may have changed them.
      obj.CheminS = CheminFich(false, stream.NomFich);
      obj.NomF = NomFichSansChemin(stream.NomFich);
      // A stream error replaces the record of the reading. The text that EndOfReading kept in
      // BufErrObj is preferred, as it tells more than the error number: a header of the wrong kind
      // sets IOError to 11 and its message comes through here under the generic code.
      if (stream.IOError != 0) {
        const int16_t ioError = stream.IOError;
        rec = {};
        rec.ErrCode = efIOF_Generic_IOError;
        rec.ErrOldNo = ioError;
        rec.EMessage = !obj.BufErrObj.empty() ? obj.BufErrObj : FileErrorText(ioError);
        failed = true;
      }
      // Taken after the reading, which fills the version. When the file gave none, GetVersion
      // falls back to the parent's version and then to the running one.
      const TVersion version = obj.GetVersion();
      if (rec.HasNoFatalError()) {
        // Numbers that failed to convert do not stop the reading; they show only in ErrStr. With
        // such a number a 5.0.0 object comes back together with the error, while a 3.4.1 object is
        // destroyed.
        if (gv.ErrStr != 0) {
          rec.SetError(efGEN_InvalidNumericFormat);
          gv.ErrStr = 0;
          failed = true;
          spared = version.IsNewerThan(4, 0, 0);
        }
      } else {
        // The version is examined only after a fatal error, to explain it: an old or a newer file
        // that reads without one is accepted. The cases are not exclusive, and the last that
        // applies gives the code, so a newer file that also stopped early ends as
        // efGEN_ReadFileAbort.
        if (version.IsOlderThan(2, 9, 9)) {
          rec.SetError(efGEN_FormatNoLongerSupp, {}, version.ToString());
          failed = true;
        }
        if (version.IsNewerThan(ProgramVersion())) {
          // Kept because SetError writes its own text; the reader's message is then put in front
          // of the version's.
          const std::string former = rec.EMessage;
          rec.SetError(efGEN_FileOfPostVersion, {}, version.ToString());
          rec.EMessage = former + "\r\n\n" + rec.EMessage;
          failed = true;
          if (obj.ObjPVType == pvVCalcul) spared = true;
        }
        if (stream.Position() < stream.Size()) {
          rec.SetError(efGEN_ReadFileAbort, {}, std::to_string(stream.Position()), std::to_string(stream.Size()),
                       aNomF);
          failed = true;
        }
        // A fatal record that none of the cases above explains leaves failed false: the object is
        // kept, and the errors it collected itself are added to the message.
        if (!failed && obj.ErrorList.Count() > 0) rec.EMessage += "\r\n" + obj.ErrorList.DispMessages(4, 255);
      }
    }
  }

  if (rec.HasErrorOrWarning()) {
    rec.EFileName = aNomF;
    if (failed) rec.EMessage = T("File", toCapital) + " \"" + aNomF + "\" : \r\n" + rec.EMessage;
    WriteLogMsg(rec.EMessage, kListClass, "ReadObjPV", ltWarn);
    // The end of a reading is worth a line only after what went wrong in it.
    WriteLogMsg("End Reading  " + obj.NomF, "Base.PVObjectListD", "ReadObjPV", ltNorm);
  }
  // The log line comes first because it takes the name from the object that is freed next.
  if (rec.HasErrorOrWarning() && failed && !spared) {
    WriteLogMsg("Destroys object " + obj.NomF, kListClass, "ReadObjPV", ltErr);
    list.FreeObjPV(bNewObjPV);
  }
  return rec;
}

tErrorRec ReadCSVObjPV(TListeObjetsPV& list, const std::string& ObjetStr, std::unique_ptr<TObjPV>& bNewObjPV) {
  list.FreeObjPV(bNewObjPV);
  tErrorRec rec = CreateListObjPV(list, bNewObjPV);
  if (!bNewObjPV) return rec;
  // The object stays with the caller even when the line is refused. A kind that does not override
  // GetFromString refuses every line with efCOM_InvalidCSVString.
  return bNewObjPV->GetFromString(ObjetStr);
}

tErrorRec LoadObjPV(TListeObjetsPV& list, std::unique_ptr<TObjPV>& bObjPV) {
  list.FreeObjPV(bObjPV);
  tErrorRec rec;
  const int no = list.NoObjet;
  // Tested with the number first, so the list is never asked about element 0.
  const bool csv = no > 0 && list.isReadCSV(no);
  if (no > 0) {
    if (csv) {
      rec = ReadCSVObjPV(list, list.ObjectStr(no), bObjPV);
    } else {
      const std::string name = list.GetNomFByFileNo(no);
      rec = ReadObjPV(list, name, bObjPV);
      // The offer needs a fatal record and no object. A spared object, a missing file (which
      // leaves the empty object) and a kind that could not be created therefore do not bring up
      // the box, since setting the file aside would not help there.
      if (rec.HasFatalError() && !bObjPV && !IsCreationFailure(rec)) {
        const std::string path = AddChemin(list.GetCheminByFileName(name), name);
        ThreadGlobalVars().WMHelpSection = kHelpSetAsideFile;
        const int answer = MessageBoxSafe(rec.EMessage + "\r\n\n" + T("DoYouWantToInvalideteIt"),
                                          T("ReadError", toCapital),
                                          static_cast<uint16_t>(kMbYesNo | kMbIconWarning | kMbHelp));
        if (answer == kIdYes && !name.empty() && FichExiste(path)) {
          // The list is filled again only when the rename returned 0; after a failed rename it
          // still matches the folder.
          if (RenommeFich(path, "$" + NomFichSansChemin(name)) == 0 && list.ObjPVTypeL != pvSite) {
            // Emptied first: a list of a global kind is otherwise filled on top of what it holds, listing every
            // element twice and the file set aside still under its former element.
            list.FreeAll();
            list.SetListe();
          }
        }
      }
    }
    // A reading that gave even a warning does not get the origin flag.
    if (bObjPV && rec.HasNoErrorOrWarning()) bObjPV->SetOriginalDB(list.isOriginalBD(no));
  }
  // Supplies the empty object after a failed file or without a current element. Database lines are
  // left out, because ReadCSVObjPV already keeps its object. The creation is not tried again where
  // it has just failed.
  if (!bObjPV && !csv && (rec.HasErrorOrWarning() || no <= 0) && !IsCreationFailure(rec)) {
    if (!(list.ObjPVTypeL == pvProject && rec.ErrCode == ebIOF_FileNotFound)) {
      tErrorRec created = CreateListObjPV(list, bObjPV);
      // The reason for the failed load outranks the result of this creation, which is returned
      // only when there was nothing to report before, as with no current element.
      if (rec.IsEmpty()) rec = created;
    }
  }
  return rec;
}

tErrorRec LoadObjPV(TListeObjetsPV& list, const std::string& aNomF, std::unique_ptr<TObjPV>& bObjPV) {
  tErrorRec rec = list.SetObjetPV(0, aNomF);
  // Leaving here comes before the FreeObjPV of the other LoadObjPV, so the caller's object
  // survives a name the list does not find.
  if (rec.HasErrorOrWarning()) return rec;
  return LoadObjPV(list, bObjPV);
}

}  // namespace tarvik
