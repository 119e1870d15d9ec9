// The global database lists of the workspace.
#include "base/databases/database_lists.h"

#include <array>
#include <mutex>

#include "base/environment/init_var.h"
#include "base/objects/obj_load.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/file_ops.h"
#include "util/files/file_utils.h"

namespace tarvik {

namespace {

constexpr int kFolderListCapacity = 100;
constexpr int32_t kHelpSetAsideFile = 820;

// Folder slots: each serves several kinds and holds the list of the first kind it was created for.
enum TFolderSlot { fsMeteo, fsDataMeas, fsProject, fsShading, fsSimul, fsCount, fsNone = fsCount };

// Several kinds map to one slot, for example pvHorizon and pvShading both to fsShading. A kind
// that is not listed gives fsNone, which equals fsCount and so lies one past the end of the Folder
// array: test for it before indexing.
TFolderSlot FolderSlotOf(tObjPVType kind) {
  switch (kind) {
    case pvMeteo:
    case pvMeteoFormat:
    case pvMeteoTransp:
      return fsMeteo;
    case pvDataMeasFmt:
    case pvDataMeas:
      return fsDataMeas;
    case pvProject:
    case pvVCalcul:
    case pvVCalculMes:
    case pvDimensGrid:
    case pvDimensIsole:
    case pvDimensPump:
      return fsProject;
    case pvHorizon:
    case pvShading:
    case pvShdObjects:
    case pvShdBuilding:
      return fsShading;
    case pvSimulPlot:
    case pvSimulFile:
    case pvCompareMes:
      return fsSimul;
    default:
      return fsNone;
  }
}

// Indexed by TFolderSlot, so the order must follow the enum: a new slot needs its kind at the same
// position here.
constexpr std::array<tObjPVType, fsCount> kFolderSlotKind{pvMeteo, pvDataMeas, pvProject, pvShading, pvSimulPlot};

// The kinds whose database list may be asked as a folder list instead.
bool HasFolderAlternative(tObjPVType kind) { return kind == pvMeteo || kind == pvDataMeas || kind == pvProject; }

// Owns the global lists; the rest of the code gets plain pointers into it. Database is indexed by
// kind and Folder by TFolderSlot, and an empty pointer means that no list has been made. The lock
// is recursive because CreateDatabaseLists and FreeAllDatabaseLists call FreeDatabaseLists, which
// takes it again on the same thread; a plain mutex would deadlock there.
struct TGlobalLists {
  std::recursive_mutex Lock;
  std::array<std::unique_ptr<TListeObjetsPV>, pvLast + 1> Database;
  std::array<std::unique_ptr<TListeObjetsPV>, fsCount> Folder;
  std::array<TDatabaseListFactory, pvLast + 1> Factories{};
};

// The object is built on the first call, so a RegisterDatabaseListClass call made while other
// files initialise their statics already finds it ready.
TGlobalLists& Globals() {
  static TGlobalLists g;
  return g;
}

// Call it with the lock held, as it reads Factories without taking it. A factory may return no
// list, and the slot then stays empty. Kind and selection are set here for both sources, so a
// factory need not do it.
std::unique_ptr<TListeObjetsPV> MakeList(void* parent, int capacity, tObjPVType kind) {
  TDatabaseListFactory f = Globals().Factories[kind];
  std::unique_ptr<TListeObjetsPV> list =
      f != nullptr ? f(parent, capacity, kind) : std::make_unique<TListeObjetsPV>(parent, capacity, 0, kind);
  if (list) {
    list->ObjPVTypeL = kind;
    list->NoObjet = 0;
  }
  return list;
}

// The folder list where the kind has one (meteo, measured data, projects: their files, not the database); a kind
// without a list yet gets one, filled.
TListeObjetsPV* FindGlobalList(tObjPVType kind) {
  // The flag true matters only for the three kinds of HasFolderAlternative; for the others the
  // lookup is the same with or without it. The result can still be none, for example for pvModule
  // before CreateDatabaseLists has run.
  if (TListeObjetsPV* list = DatabaseListOfType(kind, true)) return list;
  return CreateDatabaseListOfType(nullptr, kind, true, true);
}

void FillList(TListeObjetsPV& list) {
  // SetMask has to come before SetListe, the same order that ListSetObjetPV uses for an empty
  // list.
  list.SetMask();
  list.SetListe();
}

// Capacities of the lists made by CreateDatabaseLists, in their order of creation.
struct TListPlan {
  tObjPVType Kind;
  // A number of elements in kCreatePlan, but a 0 or 1 flag in kFreePlan.
  int Capacity;
};
// These capacities are independent of those in CreateDatabaseListOfType: pvRegulator gets 50 here
// and 100 there, so a change in one place does not reach the other.
constexpr std::array<TListPlan, 14> kCreatePlan{{{pvSite, 1200},
                                                 {pvMeteo, 100},
                                                 {pvDataMeas, 100},
                                                 {pvModule, 100},
                                                 {pvSandiaModule, 600},
                                                 {pvGInverter, 50},
                                                 {pvDCConverter, 20},
                                                 {pvBattery, 50},
                                                 {pvRegulator, 50},
                                                 {pvPump, 30},
                                                 {pvGenerator, 20},
                                                 {pvRegulPumping, 30},
                                                 {pvAddress, 100},
                                                 {pvClient, 100}}};

// Freeing order, and whether the list writes its favourites first.
constexpr std::array<TListPlan, 15> kFreePlan{{{pvSite, 1},
                                               {pvMeteo, 0},
                                               {pvDataMeas, 0},
                                               {pvModule, 1},
                                               {pvSandiaModule, 0},
                                               {pvGInverter, 1},
                                               {pvBattery, 1},
                                               {pvRegulator, 1},
                                               {pvPump, 1},
                                               {pvRegulPumping, 1},
                                               {pvGenerator, 1},
                                               {pvAddress, 1},
                                               {pvClient, 1},
                                               {pvDCConverter, 1},
                                               {pvProject, 1}}};

// Kinds not read while the thread's ReadComponents is off.
bool IsComponentReadKind(tObjPVType kind) {
  // pvSite, pvSandiaModule and pvDCConverter are absent, so ReadObjetPVFromList still reads them
  // from files when ReadComponents is off.
  static const tObjPVTypeSet kinds{pvMeteo,     pvDataMeas,  pvModule, pvGInverter,   pvBattery,
                                   pvRegulator, pvGenerator, pvPump,   pvRegulPumping};
  return kinds.Contains(kind);
}

}  // namespace

bool RegisterDatabaseListClass(tObjPVType aKind, TDatabaseListFactory aFactory) {
  // The arrays have pvLast + 1 entries, so pvLast itself is still a valid index.
  if (aKind > pvLast) return false;
  std::lock_guard<std::recursive_mutex> lock(Globals().Lock);
  // This affects only lists made afterwards; a list already in its slot keeps its class.
  // Registering a null factory brings back the plain TListeObjetsPV, because MakeList tests for
  // it.
  Globals().Factories[aKind] = aFactory;
  return true;
}

TListeObjetsPV* DatabaseListOfType(tObjPVType aKind, bool aFolderList) {
  if (aKind > pvLast) return nullptr;
  TGlobalLists& g = Globals();
  std::lock_guard<std::recursive_mutex> lock(g.Lock);
  // No test for fsNone is needed, since the three kinds of HasFolderAlternative all have a slot.
  // There is also no fallback from one list to the other: pvMeteo asked as a folder list gives
  // none while that slot is empty, even if the database list exists.
  if (HasFolderAlternative(aKind)) return aFolderList ? g.Folder[FolderSlotOf(aKind)].get() : g.Database[aKind].get();
  if (TListeObjetsPV* list = g.Database[aKind].get()) return list;
  // The folder-only kinds (formats, variants, shadings, outputs) are served by their slot whatever the flag.
  const TFolderSlot slot = FolderSlotOf(aKind);
  return slot != fsNone ? g.Folder[slot].get() : nullptr;
}

// A positive capacity leads to a database list, and zero leads to the folder branch if aFolderList
// is set. So pvSite gives its database list whatever the flag, pvMeteo follows the flag, and
// pvHorizon gets a list only with the flag set.
TListeObjetsPV* CreateDatabaseListOfType(void* aParent, tObjPVType aKind, bool aFill, bool aFolderList) {
  if (aKind > pvLast) return nullptr;
  TGlobalLists& g = Globals();
  // Stays null when the slot was already taken, so only the call that made a database list goes on
  // to fill it.
  TListeObjetsPV* created = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(g.Lock);
    int capacity = 0;
    switch (aKind) {
      case pvSite:
        capacity = 1200;
        break;
      case pvRegulator:
        capacity = 100;
        break;
      case pvGenerator:
        capacity = 20;
        break;
      case pvRegulPumping:
      case pvAddress:
      case pvClient:
        capacity = 100;
        break;
      case pvMeteo:
      case pvDataMeas:
      case pvProject:
        capacity = aFolderList ? 0 : 100;
        break;
      default:
        break;
    }
    if (capacity > 0) {
      // Two callers that both found the slot empty get the same list: a list handed out is never replaced here.
      if (g.Database[aKind] == nullptr) {
        g.Database[aKind] = MakeList(aParent, capacity, aKind);
        created = g.Database[aKind].get();
      }
    } else if (aFolderList) {
      const TFolderSlot slot = FolderSlotOf(aKind);
      if (slot != fsNone && g.Folder[slot] == nullptr) {
        // The list gets the fixed kind of its slot, while its folders come from the kind asked
        // for. A request for pvVCalcul that finds the slot empty makes a list of kind pvProject
        // with the folders of pvVCalcul.
        auto list = std::make_unique<TListeObjetsPV>(aParent, kFolderListCapacity, 0, kFolderSlotKind[slot]);
        list->NoObjet = 0;
        list->Chemin = ObjPVTypeDir(aKind);
        list->fCheminRO = ObjPVTypeDir(aKind, true);
        if (aFill) {
          list->Mask = "*.*";
          list->GetDir(false, false);
        }
        // Stored only after GetDir, and all under the lock, so another thread cannot look up a
        // folder list that is still being filled.
        g.Folder[slot] = std::move(list);
      }
    }
  }
  // Filled outside the lock: a fill may ask the user (read errors) through the main thread.
  if (created != nullptr && aFill) FillList(*created);
  // Looks the list up again instead of returning the created pointer, so a list that was already
  // in the slot is returned as well.
  return DatabaseListOfType(aKind, aFolderList);
}

void CreateDatabaseLists() {
  TGlobalLists& g = Globals();
  std::lock_guard<std::recursive_mutex> lock(g.Lock);
  // Freed first so that the old lists can write their favourites; the assignments below would
  // destroy them without doing so.
  FreeDatabaseLists();
  for (const TListPlan& p : kCreatePlan) g.Database[p.Kind] = MakeList(nullptr, p.Capacity, p.Kind);
  SetGlobalListFinder(&FindGlobalList);
}

void FreeDatabaseLists() {
  if (!InitVar) return;
  TGlobalLists& g = Globals();
  std::lock_guard<std::recursive_mutex> lock(g.Lock);
  // Tested once for the whole loop, before the first list is freed.
  const bool writeFavorites = TestWriteAccess(InitVar->DataPath) == 1;
  // pvProject is in this plan although CreateDatabaseLists does not make it, because
  // CreateDatabaseListOfType can.
  for (const TListPlan& p : kFreePlan) {
    std::unique_ptr<TListeObjetsPV>& slot = g.Database[p.Kind];
    if (slot && writeFavorites && p.Capacity != 0) slot->WriteFavorites();
    slot.reset();
  }
}

void FreeAllDatabaseLists() {
  TGlobalLists& g = Globals();
  std::lock_guard<std::recursive_mutex> lock(g.Lock);
  FreeDatabaseLists();
  // Also covers a missing InitVar, where FreeDatabaseLists returns at once; lists freed here write
  // no favourites.
  for (auto& slot : g.Database) slot.reset();
  for (auto& slot : g.Folder) slot.reset();
}

tErrorRec ReadObjetPVFromList(tObjPVType aKind, const std::string& aFileName, std::unique_ptr<TObjPV>& obj,
                              bool aUseGlobalList) {
  tErrorRec rec;
  if (!ThreadGlobalVars().ReadVariantWithResults) return rec;

  // A kind outside DatabaseListKinds, or one whose list has not been made, leaves this null and
  // goes on to the temporary list below.
  TListeObjetsPV* global =
      aUseGlobalList && DatabaseListKinds().Contains(aKind) ? DatabaseListOfType(aKind, false) : nullptr;
  if (global != nullptr) {
    TListeObjetsPV& list = *global;
    list.fNoObjetIN = list.NoObjet;
    // The selection below must update no control of a dialog that shows the list.
    TListControl* listBox = list.ListBox;
    TListControl* comboBox = list.ComboBox;
    TListControl* comboBox2 = list.ComboBox2;
    TListControl* comboBox3 = list.ComboBox3;
    TListControl* comboManuf = list.ComboManuf;
    TListColBox* colBox = list.fListColBox;
    list.ListBox = list.ComboBox = list.ComboBox2 = list.ComboBox3 = list.ComboManuf = nullptr;
    list.fListColBox = nullptr;
    // Done after the links are cleared, so that filling finds no control to change either.
    if (list.NObjets == 0) FillList(list);
    try {
      // The number 0 asks for a search by name.
      rec = list.SetObjetPV(0, aFileName);
    } catch (const std::exception& e) {
      ReportError(std::string(e.what()) + "\r\nListeObjPV.ObjTypeL = " + ObjPVTypeToStr(list.ObjPVTypeL) +
                      ", Count = " + std::to_string(list.Count()),
                  "TListeObjetsPV", "ReadObjetPV");
      throw;
    }
    // A file found but unreadable is reported too: the caller must not take the empty object for the file.
    const tErrorRec loaded = LoadObjPV(list, obj);
    // The first error wins: when the search has already failed, the load result does not cover the
    // not-found error.
    if (rec.HasNoErrorOrWarning()) rec.CombineError(loaded);
    // Restored only now, because LoadObjPV works on the element that SetObjetPV has just selected.
    list.NoObjet = list.fNoObjetIN;
    list.ListBox = listBox;
    list.ComboBox = comboBox;
    list.ComboBox2 = comboBox2;
    list.ComboBox3 = comboBox3;
    list.ComboManuf = comboManuf;
    list.fListColBox = colBox;
    return rec;
  }

  TListeObjetsPV temp(nullptr, 20, 0, aKind);
  temp.NoObjet = 0;
  temp.FreeObjPV(obj);
  if (!ThreadGlobalVars().ReadComponents && IsComponentReadKind(aKind)) {
    rec.SetError(ebIOF_FileNotFound, {}, aFileName);
  } else {
    temp.SetMask();
    rec = ReadObjPV(temp, aFileName, obj);
    if (rec.HasFatalError() && (rec.ErrCode == efGEN_FormatNoLongerSupp || rec.ErrCode == efIOE_TooMuchTagsSkipped)) {
      // Set before the message box opens, since the box has a Help button.
      ThreadGlobalVars().WMHelpSection = kHelpSetAsideFile;
      const int answer = MessageBoxSafe(rec.EMessage + "\r\n\n" + T("DoYouWantToInvalideteIt"),
                                        T("ReadError", toCapital),
                                        static_cast<uint16_t>(kMbYesNo | kMbIconWarning | kMbHelp));
      if (answer == kIdYes) {
        const std::string path = AddChemin(temp.GetCheminByFileName(aFileName), aFileName);
        // The file is kept under a new name: X.DAT becomes $X.DAT. The error stays in rec, so the
        // caller still learns that the read failed.
        if (FichExiste(path)) RenommeFich(path, "$" + NomFichSansChemin(path));
      }
    }
  }
  // Also reached for component kinds refused while ReadComponents is off, so these too end with an
  // empty object in obj.
  if (rec.HasErrorOrWarning() && !obj) {
    const tErrorRec created = CreateListObjPV(temp, obj);
    if (rec.IsEmpty()) rec = created;
  }
  return rec;
}

int RegisterImportedFile(const std::string& aFileName) {
  const tObjPVType kind = ObjPVTypeOfFile(aFileName);
  switch (kind) {
    case pvMeteo:
    case pvSite:
    case pvModule:
    case pvGInverter:
    case pvBattery:
    case pvRegulator:
    case pvPump:
    case pvDCConverter:
      break;
    default:
      return 0;
  }
  TListeObjetsPV* list = DatabaseListOfType(kind, false);
  if (list == nullptr) return 0;
  // A list fresh from CreateDatabaseLists may not have been filled yet and then has no folder; it
  // must be set before a file can be added by its bare name.
  if (list->Chemin.empty()) list->SetMask();
  const int no = list->AddFromNomFich(NomFichSansChemin(aFileName));
  // Without preferences the element is still added and its number returned; only the record of the
  // last one used is left out.
  if (no <= 0 || !InitVar) return no;
  switch (kind) {
    case pvMeteo:
      InitVar->LastMeteo = no;
      break;
    case pvSite:
      InitVar->LastSite = no;
      // The region the list gives for the element (none when its keys name none).
      if (const TSortObject* keys = list->SortObject(no)) InitVar->LastRegion = keys->Region;
      break;
    case pvModule:
      InitVar->LastPVModule = no;
      break;
    case pvGInverter:
      InitVar->LastGridInverter = no;
      break;
    case pvBattery:
      InitVar->LastBatt = no;
      break;
    case pvRegulator:
      InitVar->LastRegul = no;
      break;
    case pvPump:
      InitVar->LastPump = no;
      break;
    default:
      break;
  }
  return no;
}

}  // namespace tarvik
