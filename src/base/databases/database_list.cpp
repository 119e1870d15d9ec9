/*
 * Fills one list per kind of object from three sources in a fixed order: the lines of the
 * installed database, the read-only files and the user's files, with an optional head element in
 * front. SetMask must run before SetListe, which reads the sources, fills the sort keys, settles
 * which user files stand for database lines and marks the favourites last. Elements are numbered
 * from 1, and the group counts tell from a number where an element came from, so insertions and
 * removals must respect them. Controls without a window, and the registered comparers and list
 * finder, are kept here too.
 */
#include "base/databases/database_list.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <mutex>

#include "base/databases/component_db.h"
#include "base/databases/list_display.h"
#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "base/environment/workspace.h"
#include "base/objects/countries.h"
#include "base/objects/obj_pv.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/object_utils.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/buf_str.h"
#include "util/files/file_ops.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/tags/enum_labels.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Constructors add one and destructors take one away; atomic, so lists may be made and freed in
// different threads.
std::atomic<int> gLiveLists{0};
// While no finder is set, IsFileOverridingROData answers false for any file.
std::atomic<TGlobalListFinder> gGlobalListFinder{nullptr};
std::mutex gComparerMutex;
// Indexed directly by kind, hence the size pvLast + 1 and the range tests in the two access
// functions. The mutex above guards each access.
std::array<TObjPVComparer, pvLast + 1> gComparers{};

constexpr std::string_view kClassName = "TListeObjetsPV";
constexpr uint16_t kBoxWarning = 48;
constexpr uint16_t kBoxYesNoQuestion = 36;
constexpr int kBoxAnswerNo = 7;
constexpr int kScanNoMatch = kDirNoMatch;
constexpr int kScanPathNotFound = 3;

// The platform date-time of now: days since 30 December 1899, local time not needed for a stamp.
double NowDateTime() {
  using namespace std::chrono;
  const double secs = duration<double>(system_clock::now().time_since_epoch()).count();
  // 25569 is the number of days from 30 December 1899 to 1 January 1970, where the system clock
  // starts. Noon of that first day, 43200 seconds, gives 25569.5.
  return 25569.0 + secs / 86400.0;
}

// The common form for comparing favourites: trimmed, without extension and in upper case, so "
// abc.pan " and "ABC" are the same entry.
std::string UpperBare(std::string_view name) { return UpperCaseStr(NomFichSansExt(TrimSpaces(name))); }

// The fields are views into the given line, so the line must outlive them and stay unchanged.
// "a;;b" gives three fields, the middle one empty, and an empty line gives one empty field.
std::vector<std::string_view> SplitListFields(std::string_view line) {
  std::vector<std::string_view> f;
  size_t start = 0;
  while (true) {
    const size_t p = line.find(';', start);
    if (p == std::string_view::npos) {
      f.push_back(line.substr(start));
      break;
    }
    f.push_back(line.substr(start, p - start));
    start = p + 1;
  }
  return f;
}

// Field n (from 1) of a split line; empty when the line lacks it.
std::string_view Fld(const std::vector<std::string_view>& f, size_t n) {
  return n >= 1 && n <= f.size() ? f[n - 1] : std::string_view();
}

// One letter y anywhere in the field is enough, in either case.
bool HasYes(std::string_view field) { return field.find_first_of("yY") != std::string_view::npos; }

bool Contains(std::string_view field, std::string_view what) { return SameStrOpt(what, field, 15); }

// The workspace's recycle folder, made when missing; empty without a workspace (no data folder), so that no file
// is ever moved into a folder relative to the program's working directory.
std::string RecycleBinFolder() {
  const std::string bin = UserRecycleBinDir();
  // A folder that cannot be made gives the same empty answer, which callers take as "move
  // nothing".
  if (!std::filesystem::path(bin).is_absolute() || ForceDossier(bin) != 0) return {};
  return bin;
}

}  // namespace

// ---- Headless controls ----

void TListControl::Clear() {
  Items.clear();
  ItemIndex = -1;
}

int TListControl::AddObject(std::string aText, int aObject) {
  Items.push_back({std::move(aText), aObject, false});
  return Count() - 1;
}

// Gives the first row holding the element, or -1 when it is not shown.
int TListControl::IndexOfObject(int aObject) const {
  for (int i = 0; i < Count(); ++i)
    if (Items[i].Object == aObject) return i;
  return -1;
}

// Elements are numbered from 1, so 0 can stand for "no row here".
int TListControl::ObjectAt(int aRow) const { return aRow >= 0 && aRow < Count() ? Items[aRow].Object : 0; }

bool TListControl::Selected(int aRow) const {
  if (aRow < 0 || aRow >= Count()) return false;
  // With single selection the current row counts as selected even when its own flag is not set.
  return MultiSelect ? Items[aRow].Selected : (aRow == ItemIndex || Items[aRow].Selected);
}

void TListControl::SetSelected(int aRow, bool aSelected) {
  if (aRow < 0 || aRow >= Count()) return;
  Items[aRow].Selected = aSelected;
  // Clearing a row's flag does not move the current row; setting one does, unless several rows may
  // be selected.
  if (!MultiSelect && aSelected) ItemIndex = aRow;
}

std::string TListControl::SelectedText() const {
  return ItemIndex >= 0 && ItemIndex < Count() ? Items[ItemIndex].Text : std::string();
}

// Titles and column widths stay, so a refilled box keeps its layout.
void TListColBox::Clear() {
  Items.clear();
  if (ListBox) ListBox->Clear();
  if (ComboBox) ComboBox->Clear();
}

void TListColBox::SetTitres(int aNCol, std::string_view aTitles) {
  NColDef = aNCol;
  Titles.clear();
  for (std::string_view t : SplitListFields(aTitles)) Titles.emplace_back(t);
  // The titles always match the column count: "a;b" with three columns gains an empty third one,
  // and surplus fields are dropped.
  Titles.resize(static_cast<size_t>(std::max(aNCol, 0)));
}

int TListColBox::AddObject(std::string aText, int aObject) {
  // The attached controls get their copies first, because the text is moved into Items afterwards
  // and is no longer usable.
  if (ListBox) ListBox->AddObject(aText, aObject);
  if (ComboBox) ComboBox->AddObject(aText, aObject);
  Items.push_back({std::move(aText), aObject, false});
  return static_cast<int>(Items.size()) - 1;
}

// Counts the rows of the attached control, the list box first; without one the answer is 0 even if
// Items holds rows.
int TListColBox::RowCount() const {
  if (ListBox) return ListBox->Count();
  if (ComboBox) return ComboBox->Count();
  return 0;
}

int TListColBox::GetItemIndex() const {
  if (ListBox) return ListBox->ItemIndex;
  if (ComboBox) return ComboBox->ItemIndex;
  return -1;
}

void TListColBox::SetItemIndex(int aIndex) {
  // The list box has priority here as in GetItemIndex, so a value set is the one read back when
  // both controls are attached.
  if (ListBox)
    ListBox->ItemIndex = aIndex;
  else if (ComboBox)
    ComboBox->ItemIndex = aIndex;
}

// A combo box has no selection of several rows, so without a list box the answer is false.
bool TListColBox::Selected(int aRow) const { return ListBox != nullptr && ListBox->Selected(aRow); }

// The columns before the last take the given widths and the last one takes what is left of the
// total. Widths 50, 60, 70 with a total of 200 give 50, 60 and 90. ColWidths counts from 1,
// aWidths from 0. The result tells of a change in the columns before the last, not in the last
// itself.
bool TListColBox::ResizeListBox(const std::vector<int>& aWidths, int aTotalWidth) {
  const int n = std::min(static_cast<int>(aWidths.size()), 10);
  if (n == 0) return false;
  bool changed = false;
  int sum = 0;
  for (int k = 1; k < n; ++k) {
    changed = changed || ColWidths[k] != aWidths[k - 1];
    ColWidths[k] = aWidths[k - 1];
    sum += aWidths[k - 1];
  }
  ColWidths[n] = aTotalWidth - sum;
  return changed;
}

bool TListColBox::ResizeStringGridWidth(int aOldWidth, int aNewWidth) {
  const int n = std::min(NColDef, 10);
  if (n < 2) {
    WriteLogMsg("The title row has no column before its last one\r\nlStringGridBefore : " + std::to_string(aOldWidth),
                "TListColBox", "ResizeStringGridWidth", ltDev);
    return false;
  }
  // The whole change goes to the column before the last: a grid going from 500 to 560 widens it by
  // 60. It never goes below 0.
  ColWidths[n - 1] = std::max(0, ColWidths[n - 1] + aNewWidth - aOldWidth);
  return true;
}

// Finds the title column under a click, counted from 1, and gives 0 below the title row or within
// 3 pixels of a column border. With widths 50 and 60, x = 30 gives 1, x = 49 gives 0 and x = 54
// gives 2.
int TListColBox::NoTitreMouseDown(int aX, int aY, int aRowHeight) const {
  if (aY >= aRowHeight - 1) return 0;
  int right = 0;
  for (int k = 1; k <= std::min(NColDef, 10); ++k) {
    right += ColWidths[k];
    if (aX < right - 3) return k;
    if (aX <= right + 3) return 0;
  }
  return 0;
}

std::string ListLineColorField(uint32_t aColor) {
  std::string s = HexStrLW(aColor, 8);
  // The hexadecimal text may come with or without its dollar sign; the field must have exactly
  // one, since ListLineColor expects nine characters.
  return s.starts_with("$") ? s : "$" + s;
}

// Reads the colour from the last field of a row, or from the whole text when it has no semicolon.
// On false aColor is left untouched, so the caller's default stays.
bool ListLineColor(std::string_view aLine, uint32_t& aColor) {
  const size_t p = aLine.rfind(';');
  std::string_view last = p == std::string_view::npos ? aLine : aLine.substr(p + 1);
  // Exactly the 8 digits ListLineColorField writes: the lists' rows end so, and a shorter "$12" closing a row is a
  // value of its last column, not a colour.
  if (last.size() != 9 || last[0] != '$') return false;
  uint32_t v = 0;
  for (char c : last.substr(1)) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else
      return false;
    // Each digit adds four bits; the eight digits required above fill the 32 bits without
    // overflow.
    v = (v << 4) | static_cast<uint32_t>(d);
  }
  aColor = v;
  return true;
}

// ---- Kinds ----

const tObjPVTypeSet& CSVDatabaseKinds() {
  static const tObjPVTypeSet kinds{pvSite,        pvModule,  pvSandiaModule, pvGInverter,   pvDCConverter,
                                   pvBattery,     pvRegulator, pvPump,       pvRegulPumping};
  return kinds;
}

// Includes pvGenerator, which has no database among CSVDatabaseKinds and is therefore filled from
// files alone.
const tObjPVTypeSet& ComponentKinds() {
  static const tObjPVTypeSet kinds{pvModule, pvGInverter, pvDCConverter, pvBattery,
                                   pvRegulator, pvGenerator, pvPump,      pvRegulPumping};
  return kinds;
}

// SetListe warns when it meets a list of these kinds that already has elements, whereas it empties
// a list of any other kind.
const tObjPVTypeSet& DatabaseListKinds() {
  static const tObjPVTypeSet kinds{pvSite,        pvMeteo,   pvDataMeas,  pvModule, pvSandiaModule,
                                   pvGInverter,   pvDCConverter, pvBattery, pvRegulator, pvPump,
                                   pvRegulPumping, pvAddress, pvClient};
  return kinds;
}

// The files delivered in the read-only folders, as subfolder and name with a backslash. A
// component or contact file found there and not named here is marked as user data, so a file added
// to the delivery must be added here too.
const std::vector<std::string_view>& OriginalROFiles() {
  static const std::vector<std::string_view> files{
      "Gensets\\StdGenerator1_5.GEN",
      "Gensets\\StdGenerator3.GEN",
      "PVModules\\Concentrix_CPV_Gen_II.PAN",
      "PVModules\\CX-M500_2450Wp_1_00_086.PAN",
      "Sellers\\Generic_Battery_Retailer.REV",
      "Sellers\\Generic_Battery_Retailer2.REV",
      "Sellers\\Generic_Inverter_Retailer.REV",
      "Sellers\\Generic_Inverter_Retailer2.REV",
      "Sellers\\Generic_Module_Retailer.REV",
      "Sellers\\Generic_Module_Retailer2.REV",
      "Sellers\\Generic_Pump_Retailer.REV",
      "Sellers\\Generic_Pump_Retailer2.REV",
      "Sellers\\Generic_Regulator_Retailer.REV",
      "Sellers\\Generic_Regulator_Retailer2.REV",
  };
  return files;
}

bool IsOriginalROFile(std::string_view aSubDirAndName) {
  std::string key = UpperCaseStr(aSubDirAndName);
  // Either slash is accepted and case is ignored, so "gensets/stdgenerator3.gen" matches its
  // entry.
  std::replace(key.begin(), key.end(), '/', '\\');
  for (std::string_view f : OriginalROFiles())
    if (UpperCaseStr(f) == key) return true;
  return false;
}

// A kind without a stored version gives the default value. StoreDatabaseVersion must know the same
// kinds, or a version would be written and never read back.
TVersion StoredDatabaseVersion(tObjPVType aKind) {
  if (!InitVar) return {};
  switch (aKind) {
    case pvSite: return InitVar->SitesBDVersion;
    case pvModule: return InitVar->ModulesBDVersion;
    case pvGInverter: return InitVar->InverterBDVersion;
    case pvBattery: return InitVar->BatteryBDVersion;
    case pvRegulator: return InitVar->ControllerBDVersion;
    case pvPump: return InitVar->PumpBDVersion;
    default: return {};
  }
}

void StoreDatabaseVersion(tObjPVType aKind, const TVersion& v) {
  if (!InitVar) return;
  switch (aKind) {
    case pvSite: InitVar->SitesBDVersion = v; break;
    case pvModule: InitVar->ModulesBDVersion = v; break;
    case pvGInverter: InitVar->InverterBDVersion = v; break;
    case pvBattery: InitVar->BatteryBDVersion = v; break;
    case pvRegulator: InitVar->ControllerBDVersion = v; break;
    case pvPump: InitVar->PumpBDVersion = v; break;
    default: break;
  }
}

void SetObjPVComparer(tObjPVType aKind, TObjPVComparer aComparer) {
  std::lock_guard lock(gComparerMutex);
  // A kind beyond the table is ignored rather than written past its end.
  if (aKind <= pvLast) gComparers[aKind] = aComparer;
}

TObjPVComparer ObjPVComparerOf(tObjPVType aKind) {
  std::lock_guard lock(gComparerMutex);
  return aKind <= pvLast ? gComparers[aKind] : nullptr;
}

void SetGlobalListFinder(TGlobalListFinder aFinder) { gGlobalListFinder.store(aFinder); }

// ---- The list: creation ----

TListeObjetsPV::TListeObjetsPV(void* AParent, int ALimit, int ANoObjet, tObjPVType aObjPVType)
    : TDirectory(ALimit, {}, {}, 175, false), Parent(AParent), ObjPVTypeL(aObjPVType) {
  TriOpt = kTriScan;
  fListFile = ObjPVTypeListName(aObjPVType, false);
  // A kind without a list name keeps an empty file name, and FavoritesFileName then gives no file
  // for it.
  if (!fListFile.empty()) fListFile += ".lst";
  IsSorted = SortedListKinds().Contains(aObjPVType);
  HasFavorites = aObjPVType == pvSite || aObjPVType == pvModule || aObjPVType == pvGInverter ||
                 aObjPVType == pvBattery || aObjPVType == pvRegulator || aObjPVType == pvPump;
  NoObjet = ANoObjet;
  NoObjetA = ANoObjet;
  // Comes last, so a constructor that throws does not leave the count too high.
  ++gLiveLists;
}

TListeObjetsPV::~TListeObjetsPV() {
  ObjetPVL.reset();
  --gLiveLists;
}

int TListeObjetsPV::LiveCount() { return gLiveLists.load(); }

void TListeObjetsPV::SetMask() {
  Chemin = ObjPVTypeDir(ObjPVTypeL, false);
  fCheminRO = ObjPVTypeDir(ObjPVTypeL, true);
  if (ObjPVTypeL == pvVCalcul || ObjPVTypeL == pvVCalculMes) {
    // Variants live beside their project, so a project file given by the caller sets the folder as
    // well as the name.
    if (!VariantsProjectFile.empty()) Chemin = CheminFich(false, VariantsProjectFile);
    const std::string project = !VariantsProjectFile.empty() ? NomFichSansExt(VariantsProjectFile)
                                : InitVar                     ? NomFichSansExt(InitVar->NomFProjet)
                                                              : std::string();
    Mask = project + (ObjPVTypeL == pvVCalcul ? ".V??" : ".CM?");
  } else {
    Mask = "*." + ObjPVTypeExt(ObjPVTypeL, false);
  }
  int w = 180;
  switch (ObjPVTypeL) {
    case pvSite: w = 100; break;
    case pvMeteo: w = 130; break;
    case pvMeteoFormat: w = 300; break;
    case pvVCalcul:
    case pvVCalculMes: w = 40; break;
    default: break;
  }
  const double scale = TEnvManager::Instance() ? TEnvManager::Instance()->ScreenScale() : 1.0;
  // The tab is a width at the reference scale made to fit the screen: 130 at a scale of 1.5 gives
  // 195.
  fTab = static_cast<int>(std::lround(scale * w));
}

// ---- Filling ----

void TListeObjetsPV::SetListe() {
  TGlobalVars& gv = ThreadGlobalVars();
  const int32_t skipped = gv.NTagsSkipped;
  // Reading the files may change this thread's counter, so it is set to 0 for the fill and the
  // caller's value is put back on both ways out.
  gv.NTagsSkipped = 0;
  const TBusyCursor busy;

  // posErr records the step reached and noObjR the element being read; they exist for the error
  // report below.
  int posErr = 0, noObjR = 0;
  try {
    if (Count() > 0) {
      // For these kinds the warning is all that happens: the fill goes on and adds to the present
      // elements. This is why NoObjetFich empties a list holding one element before it fills it
      // again.
      if (DatabaseListKinds().Contains(ObjPVTypeL))
        ShowWarning("Reentrée SetListe avec éléments déjà existants !\r\nCount = " + std::to_string(Count()),
                    "TListeObjetsPV.SetListe");
      else
        FreeAll();
    }
    posErr = 1;
    int code = SetListeFromCSV();
    // Each source is read only if the one before gave no error. The keys are still filled
    // afterwards for the elements that were read.
    if (code == 0) {
      posErr = 2;
      code = SetListeFromFiles(true);
      // An empty folder is a normal case and must not stop the next source from being read.
      if (code == kScanNoMatch) code = 0;
    }
    if (code == 0) {
      posErr = 3;
      code = SetListeFromFiles(false);
      if (code == kScanNoMatch) code = 0;
    }
    if (code == 0) {
      posErr = 4;
      // Must come after the sources, since the new-object element is made for an empty list only
      // and the head, put in first place, shifts the numbers of the others by one.
      SetListeStandard();
    }

    FillSortObjects(posErr, noObjR);
    if (!IsSorted && !SortedListKinds().Contains(ObjPVTypeL)) {
      posErr = 14;
      FillCLBoxWithoutSorting(posErr, noObjR);
    }

    posErr = 16;
    if (InitVar) {
      switch (ObjPVTypeL) {
        // The head element is no site and is left out. These counts also serve SetProgressbar as
        // the expected size of the next fill.
        case pvSite: InitVar->NSites = NObjets - fNObjStd; break;
        case pvModule: InitVar->NPVModules = NObjets; break;
        case pvGInverter: InitVar->NInverter = NObjets; break;
        case pvBattery: InitVar->NBatteries = NObjets; break;
        default: break;
      }
    }
    posErr = 17;
    // Must run before the new version is stored below: it compares the stored version with the one
    // just read, and after storing the two would always agree.
    InvalidateCSV(0);
    posErr = 18;
    // The version is kept in the preferences at once: a program that ends without writing them would ask its
    // question again at every start.
    if (InitVar && !StoredDatabaseVersion(ObjPVTypeL).Equals(fCSVBDVersion)) {
      StoreDatabaseVersion(ObjPVTypeL, fCSVBDVersion);
      // The second comparison is true only for kinds that keep a version, so the others do not
      // rewrite the preferences at each fill.
      if (StoredDatabaseVersion(ObjPVTypeL).Equals(fCSVBDVersion) && !InitVar->FileName.empty())
        (void)InitVar->WriteIniFile();
    }
  } catch (const std::exception& e) {
    // Restored here as well, because the exception leaves before the line at the end.
    gv.NTagsSkipped = skipped;
    ReportError("Liste " + ObjPVTypeToStr(ObjPVTypeL) + ",   PosErr = " + std::to_string(posErr) +
                    "\r\nNObjets = " + std::to_string(NObjets) + ", NObjCSV = " + std::to_string(fNObjCSV) +
                    ", NoObjR = " + std::to_string(noObjR) + "\r\n" + e.what(),
                std::string(kClassName), "SetListe");
    throw;
  }
  WriteLogMsg("Read list " + ObjPVTypeToStr(ObjPVTypeL) + ", " + std::to_string(NObjets) + " objects",
              kClassName, "SetListe", ltNorm);
  // Favourites are bits of the sort keys, so the keys must exist. The overridden lines must be
  // marked too, since the reading passes over them.
  if (HasFavorites) ReadFavorites();
  LastEntryDate = NowDateTime();
  LastEntryNo = NObjets;
  gv.NTagsSkipped = skipped;
}

std::string TListeObjetsPV::CSVDatabaseFileName() const {
  return std::string(ObjPVTypeCSVDatabase(ObjPVTypeL));
}

// Makes an element for a database line. It is marked both as database and as read-only, which is
// how it is told later from a read-only file.
std::unique_ptr<TFichDir> TListeObjetsPV::NewCSVElement(std::string_view aLine) {
  auto e = TFichDir::CreateExt("", kDefaultDate, static_cast<int64_t>(aLine.size()), 0, "");
  auto keys = std::make_unique<TSortObject>(this);
  keys->SetIsOriginalDB(true);
  keys->SetIsDataRO(true);
  keys->ObjPVType = ObjPVTypeL;
  e->SortObj = std::move(keys);
  return e;
}

bool TListeObjetsPV::IsCSVComponentLine(std::string_view aLine) const {
  // This database has no prefix: its product lines are long and do not start with a digit, which
  // leaves out short and numbered lines.
  if (ObjPVTypeL == pvSandiaModule)
    return aLine.size() > 100 && !(aLine[0] >= '0' && aLine[0] <= '9');
  if (ObjPVTypeL == pvSite) return aLine.starts_with("SI_") || aLine.starts_with("MN_");
  const std::string_view prefix = ObjPVTypeCSVPrefix(ObjPVTypeL);
  // A kind without a prefix accepts no line, since an empty prefix would match each of them.
  return !prefix.empty() && aLine.starts_with(prefix);
}

int TListeObjetsPV::SetListeFromCSV() {
  const std::string dbName = CSVDatabaseFileName();
  // No database is no error: 0 lets SetListe go on with the files.
  if (dbName.empty() || !CSVDatabaseKinds().Contains(ObjPVTypeL)) return 0;
  const std::string path = AddChemin(RuntimeEnv().DataROPath, dbName);
  if (!FichExiste(path)) return 0;
  WriteLogMsg("ObjPVTypeL = " + ObjPVTypeToStr(ObjPVTypeL) + ", begin read NomFDB = " + dbName, kClassName,
              "SetListeFromCSV", ltNorm);

  // The module, inverter and battery databases may be installed enciphered; a plain copy (ours, or one a user
  // edited) is recognised by its first bytes and read as it is.
  const bool enciphered = (ObjPVTypeL == pvModule || ObjPVTypeL == pvGInverter || ObjPVTypeL == pvBattery) &&
                          IsEncipheredDataFile(path);
  // The last step reached, told with a failure.
  std::string step = "NomFDB = " + dbName;
  int n = 0;
  try {
    TBufStr stream(path, dosRead, 8760, enciphered ? 1200 : 1000, enciphered, true, 0, 2);
    step = "After TBufStr.Create: IOError = " + std::to_string(stream.IOError);
    if (stream.IOError != 0) return ObjPVTypeL == pvSite ? 2 : stream.IOError;

    std::string line;
    if (!stream.Readln(line)) return 0;
    // The first field of the first line is the version. InvalidateCSV compares it with the stored
    // one.
    fCSVBDVersion.Parse(line.substr(0, line.find(';')));
    step = "Before header lines";
    for (int i = 2; i <= 8; ++i)
      if (!stream.Readln(line)) break;

    step = "Begin read NoObjetL = " + std::to_string(n);
    bool have = stream.Readln(line);
    while (have) {
      step = "Read Line = " + line;
      std::vector<std::string_view> f = SplitListFields(line);
      if (UpperCaseStr(Fld(f, 2)) == "TARVIK" || !IsCSVComponentLine(line)) {
        have = stream.Readln(line);
        continue;
      }
      // The whole text is kept with the element, so that the full object can be rebuilt from it
      // later without opening the database again.
      std::string record = line;
      if (ObjPVTypeL == pvPump) {
        // A pump record runs over several lines up to the field "END" (a word such as "LEGEND" in a name or a
        // remark does not end it).
        auto endsRecord = [](std::string_view l) {
          for (std::string_view fld : SplitListFields(l))
            if (TrimSpaces(fld) == "END") return true;
          return false;
        };
        // The following lines go into their own string: the fields in f are views into line and
        // would break if line were read over.
        std::string next;
        bool done = endsRecord(line);
        while (!done && stream.Readln(next)) {
          record += ";" + next;
          done = endsRecord(next);
        }
        // The sort keys are taken from the first line; the other lines are kept in the record
        // alone.
        f = SplitListFields(line);
      }
      auto elem = NewCSVElement(record);
      TSortObject* keys = SortObjectOf(elem.get());
      if (ReadCSVLine(*elem, *keys, f)) {
        elem->ObjStr = std::move(record);
        AddFichDir(std::move(elem));
        ++n;
      }
      have = stream.Readln(line);
    }
    step = "End read NoObjetL = " + std::to_string(n);
  } catch (const std::exception& e) {
    ReportError(std::string(e.what()) + "\r\n" + step, std::string(kClassName), "SetListeFromCSV");
    throw;
  }
  NObjets = Count();
  fNObjCSV = n;
  // At this point the read-only group is the database lines. The scan of the read-only folder
  // widens it, so fNObjRO includes fNObjCSV.
  fNObjRO = n;
  AcceptDouble = true;
  WriteLogMsg("CSV list " + ObjPVTypeToStr(ObjPVTypeL) + ":  " + std::to_string(n) + " elements read", kClassName,
              "SetListeFromCSV", ltNorm);
  return 0;
}

// Fills just the keys needed for sorting and display; the full object is not built here. Field
// numbers count from 1, and a field missing from the line is read as empty text.
bool TListeObjetsPV::ReadCSVLine(TFichDir& e, TSortObject& k, const std::vector<std::string_view>& f) {
  if (ObjPVTypeL == pvSite) {
    const std::string_view id = Fld(f, 1);
    // c is the country's column; source, latitude and longitude follow it. They are fields 4 to 7
    // on "MN_" lines, which carry a name in field 3, and fields 2 to 5 on the others.
    size_t c = 2;
    if (id.starts_with("MN_")) {
      k.Site = TrimSpaces(Fld(f, 3));
      c = 4;
    }
    k.Pays = TrimSpaces(Fld(f, c));
    k.Source = std::string(Fld(f, c + 1));
    k.LatitudeD = ValR(Fld(f, c + 2));
    k.LongitudeD = ValR(Fld(f, c + 3));
    if (const TCountries* countries = GlobalCountries()) {
      std::string name = countries->GetCountryName(k.Pays, true, lgNone);
      if (!name.empty()) k.Pays = std::move(name);
      // Done after the country has been replaced by its full name, since the region is looked up
      // by that name.
      if (k.Region == rnNone) k.Region = countries->GetRegionIDByCountryName(k.Pays);
    }
    e.NomF = NomFichValide(k.Site, false, false).substr(0, 20);
    return true;
  }
  if (ObjPVTypeL == pvSandiaModule) {
    e.NomF = std::string(Fld(f, 1));
    const std::string_view f2 = Fld(f, 2);
    if (f2.find('E') != std::string_view::npos) k.SetStatusBit(kSortTagsRead);
    k.YearBeg = ValLinStr(f2, 1);
    k.Technol = TechnolByShortName(Fld(f, 4));
    k.NCellS = ValLongInt(Fld(f, 5));
    k.NCellP = ValLongInt(Fld(f, 6));
    k.Vmax = ValR(Fld(f, 8));
    const double i = ValR(Fld(f, 9));
    k.VNom = ValR(Fld(f, 10));
    // The nominal power is computed from fields 9 and 10: 5 and 30 give 150.
    k.PNom = k.VNom * i;
    return true;
  }
  // The common columns of the component databases.
  k.Manuf = TrimSpaces(Fld(f, 2));
  k.Model = TrimSpaces(Fld(f, 3));
  e.NomF = NomFichValide(NomFichSansExt(Fld(f, 4)), false, true);
  // This mark stands in place of a folder: the element has no file. FullPath returns it as it is,
  // and DeleteAllFiles passes over such elements.
  e.Path = std::string(kCSVPath);
  k.Source = std::string(Fld(f, 5));
  k.YearBeg = YearBegFromStr(Fld(f, 6));
  k.YearEnd = YearEndFromStr(Fld(f, 7));
  switch (ObjPVTypeL) {
    case pvModule: {
      k.PNom = ValR(Fld(f, 8));
      k.Technol = TechnolByName(Fld(f, 12), false);
      k.VNom = ValR(Fld(f, 17));
      // Either of the two fields is enough: 1500 marks the module for the cf1500V filter, 1000
      // does not.
      if (ValR(Fld(f, 36)) > 1400 || ValR(Fld(f, 37)) > 1400) k.SetStatusBit(kSortHighVoltage);
      if (ValR(Fld(f, 50)) > 0.05) k.SetStatusBit(kSortModuleFlag23);
      if (Contains(Fld(f, 59), "Maxim optimizer") || Contains(Fld(f, 60), "Maxim optimizer"))
        k.SetStatusBit(kSortOptimizerMod);
      const std::string_view f60 = Fld(f, 60);
      if (Contains(f60, "Sandia")) {
        const size_t p = f60.find(':');
        // The name is what follows the colon, or the whole field when there is none.
        k.SandiaMod = TrimSpaces(p == std::string_view::npos ? f60 : f60.substr(p + 1));
        if (!k.SandiaMod.empty()) k.SetStatusBit(kSortSandiaLine);
      }
      break;
    }
    case pvGInverter:
      k.PNom = ValR(Fld(f, 8));
      k.FreqStr = std::string(Fld(f, 14));
      k.VNom = ValR(Fld(f, 19));
      k.Vmin = ValR(Fld(f, 20));
      k.Vmax = ValR(Fld(f, 21));
      // A field naming neither word counts as power point tracking. The list shows a voltage range
      // for that mode and a single voltage for the other.
      k.ModeOper = (Contains(Fld(f, 27), "DCDC") || Contains(Fld(f, 27), "Fixed")) ? cvDCDC : cvMPPT;
      k.Transfo = StrToInvTransfo(Fld(f, 41));
      break;
    case pvDCConverter: {
      k.PNom = ValR(Fld(f, 8));
      k.OptimizType = opNone;
      static constexpr std::pair<std::string_view, tOptimizerType> kMakers[] = {
          {"SolarEdge", opSolarEdge}, {"Tigo", opTigo}, {"Sungrow", opSungrow},
          {"Huawei", opHuawei},       {"Ampt", opAmpt}, {"Maxim", opMaxim}};
      // A manufacturer containing none of these words keeps opNone, set just before.
      for (const auto& [word, type] : kMakers)
        if (Contains(k.Manuf, word)) k.OptimizType = type;
      break;
    }
    case pvBattery:
      k.BattTechnol = StrToBattTechnol(Fld(f, 8));
      k.Category = StrToBattCategory(Fld(f, 9));
      k.VNom = ValR(Fld(f, 10));
      k.NCellSerie = ValInt(Fld(f, 11));
      k.NCellParall = ValInt(Fld(f, 12));
      k.NBlockSerie = ValInt(Fld(f, 13));
      k.NBlockParall = ValInt(Fld(f, 14));
      k.CapaNom = ValR(Fld(f, 15));
      // When field 15 has no positive capacity, field 16 divided by 1.42 takes its place: 142
      // gives 100. The value -9999 is left as it was read.
      if (k.CapaNom < 1e-9 && k.CapaNom != -9999) k.CapaNom = ValR(Fld(f, 16)) / 1.42;
      break;
    case pvRegulator:
      k.RegTechnol = RegTechnolFromText(Fld(f, 8));
      k.Vmin = ValR(Fld(f, 14));
      k.Vmax = ValR(Fld(f, 15));
      k.IMax = ValR(Fld(f, 16));
      k.IMaxOut = ValR(Fld(f, 17));
      // Without a yes in field 13 the maximum is dropped, and the list shows one voltage instead
      // of a range.
      if (!HasYes(Fld(f, 13))) k.Vmax = 0;
      k.ControlsLABattery = HasYes(Fld(f, 30));
      k.ControlsLIBattery = HasYes(Fld(f, 31));
      if (k.RegTechnol == rtMPPT_Conv || k.RegTechnol == rtDCDC_Conv || k.RegTechnol == rtMPPT ||
          k.RegTechnol == rtDCDC)
        k.PNom = ValR(Fld(f, 44));
      break;
    case pvPump:
      k.PumpType = StrToPumpType(Fld(f, 8));
      k.MotorType = StrToMotorType(Fld(f, 9));
      k.PumpLayout = StrToPumpLayout(Fld(f, 11));
      // The heads are multiplied by 0.0981, so 50 is kept as 4.905. The pump lines divide by the
      // same factor to show metres.
      k.HeadMin = ValR(Fld(f, 14)) * 0.0981;
      k.HeadMed = ValR(Fld(f, 15)) * 0.0981;
      k.HeadMax = ValR(Fld(f, 16)) * 0.0981;
      k.PNom = ValR(Fld(f, 23));
      break;
    case pvRegulPumping:
      k.TypeRegulPmp = StrToTypeRegulPmp(Fld(f, 8));
      k.PNom = ValR(Fld(f, 62));
      // Field 9 stands in when field 62 gives no positive power.
      if (k.PNom < 1e-9) k.PNom = ValR(Fld(f, 9));
      break;
    default:
      break;
  }
  return true;
}

int TListeObjetsPV::SetListeFromFiles(bool aIsROData) {
  MessagesDir = 0;
  TriOpt = kTriScan;
  const int before = Count();
  std::string savedChemin;
  if (aIsROData) {
    fCheminRO = ObjPVTypeDir(ObjPVTypeL, true);
    savedChemin = Chemin;
    // The scan reads the folder in Chemin, so the read-only folder takes its place during this
    // pass.
    Chemin = fCheminRO;
  }
  // Each way out must call this, the exception included; otherwise the list would go on taking the
  // read-only folder for the user's.
  auto restore = [&]() {
    if (aIsROData) Chemin = savedChemin;
  };
  // When both folders are the same the user's pass is skipped, since its files would be listed a
  // second time.
  const bool run = aIsROData ? DossierExiste(FindFolderIgnoringCase(fCheminRO)) : (Chemin != fCheminRO);
  if (!run) {
    restore();
    return 0;
  }
  int code = AddDir(true, false, false);
  // The user may correct the working folder while the box is shown, so the scan is tried again.
  // Without a parent dialog one message is enough and the loop ends.
  while (code == kScanPathNotFound && MessVide) {
    MessageBoxSafe(T("ThePath", 1) + "  \"" + Chemin + "\"  " + T("IsNotFound") + ". \r\n\n" + T("ForWorkingDir"),
                   T("ListReadError"), kBoxWarning);
    if (Parent == nullptr) break;
    code = AddDir(true, false, false);
  }
  // Files set aside after a read error are never listed.
  for (int i = Count(); i > before; --i)
    if (NomFich(i).starts_with("$")) ElimFich(i);
  NObjets = Count();
  // Counts the database lines as well, since they are already in the list.
  if (aIsROData) fNObjRO = Count() - fNObjStd;

  // The read-only pass starts after the head and the database lines, the user's pass after what
  // was there before it. Elements that already have keys are left alone.
  const int first = aIsROData ? fNObjStd + fNObjCSV + 1 : before + 1;
  try {
    for (int i = std::max(first, 1); i <= Count(); ++i) {
      TFichDir* e = FichDir(i);
      if (e->SortObj) continue;
      auto keys = std::make_unique<TSortObject>(this);
      if (aIsROData) {
        keys->SetIsDataRO(true);
        const bool userKinds = ComponentKinds().Contains(ObjPVTypeL) || ObjPVTypeL == pvAddress ||
                               ObjPVTypeL == pvClient || ObjPVTypeL == pvPrices;
        if (userKinds && !IsOriginalROFile(std::string(ObjPVTypeSubDir(ObjPVTypeL)) + "\\" + e->NomF))
          keys->SetIsUserData(true);
      } else {
        keys->SetIsUserData(true);
      }
      e->SortObj = std::move(keys);
    }
  } catch (const std::exception& e) {
    restore();
    ShowWarning(e.what(), std::string(kClassName));
    throw;
  }

  if (code == 0 && Count() == 0 && MessVide) {
    const std::string caption = ObjPVTypeCaption(ObjPVTypeL, 0);
    if (ObjPVTypeL == pvProject) {
      // These messages appear only when the whole list is empty and MessVide allows them. Variants
      // get none, since a project may well have no calculation yet.
      MessageBoxSafe(T("NoProjectDefined") + "\r\n\"" + Chemin + "\"\r\n\n" + T("ForWorkingDir"), caption,
                     kBoxWarning);
    } else if (ObjPVTypeL != pvVCalcul && ObjPVTypeL != pvVCalculMes) {
      MessageBoxSafe(T("NoFile", 1) + "  \"" + Mask + "\"\r\n" + T("InTheDirectory") + "  \"" + Chemin +
                         "\"\r\n\n" + T("ForWorkingDir"),
                     caption, kBoxWarning);
    }
  } else if (code != 0 && code != kScanNoMatch) {
    // After a real error the elements of this pass are taken out again and those of the earlier
    // sources stay: with 120 before, numbers 121 and above go.
    TruncateElements(before + 1);
    if (aIsROData) fNObjRO = Count() - fNObjStd;
  }
  NObjets = Count();
  restore();
  return code;
}

int TListeObjetsPV::SetListeStandard() {
  fNObjStd = 0;
  // The site list always gets a head element, even when sites were read.
  if (ObjPVTypeL == pvSite) StdObjC = true;
  // Only an empty list asks for the new-object element, whatever the state of the current project: the lists are
  // filled once and shared by every dialog of the workspace, so an element made because the project was new at the
  // fill would stay after the project is saved, and would shift by one every element number the preferences keep
  // (the last module, inverter ... chosen).
  if (!StdObjC && Count() == 0) NewObjC = true;
  if (!NewObjC && !StdObjC) return 0;

  // Set together with the insertion at place 1: from now on the database group starts at element
  // 2.
  fNObjStd = 1;
  auto e = TFichDir::CreateExt("", kDefaultDate, 0, 0, "");
  auto keys = std::make_unique<TSortObject>(this);
  keys->ObjPVType = ObjPVTypeL;
  // The keys are moved into the element next, so this pointer is what reaches them afterwards; the
  // element owns them.
  TSortObject* k = keys.get();
  e->SortObj = std::move(keys);
  InsertElement(1, std::move(e));
  NObjets = Count();

  if (NewObjC) {
    // -2 asks for an empty comment, any other value up to 0 for the default name of the kind, and
    // a positive one for the comment of that element.
    if (NoCommentInit == -2) {
      k->Comment.clear();
    } else if (NoCommentInit <= 0) {
      k->Comment = ObjPVTypeNewName(ObjPVTypeL);
    } else if (NoCommentInit < NObjets) {
      // The caller names element k of the list as it stood before the head was put in front of it: it is now
      // element k + 1 (element 1 is the head itself, whose comment is being chosen).
      if (TSortObject* src = SortObject(NoCommentInit + 1)) k->Comment = src->Comment;
    }
    // The comment of a new object being edited wins over the choices above.
    if (ObjetPVL && ObjetPVL->IsNewObj()) k->Comment = ObjetPVL->Comment;
  }
  if (ObjPVTypeL == pvSite && ObjetPVL) SetStandardKeysFromObject(*k);
  // These kinds have a fixed text for their head, which replaces any comment chosen above.
  switch (ObjPVTypeL) {
    case pvDataMeas: k->Comment = T("NoMeasData"); break;
    case pvShading: k->Comment = T("NoShadingEffects"); break;
    case pvLoad: k->Comment = T("UnlimitedNeeds"); break;
    case pvAddress:
    case pvClient: k->Comment = T("NotDefined"); break;
    default: break;
  }
  if (ObjPVTypeL != pvSite && ObjPVTypeL != pvMeteoFormat && ObjPVTypeL != pvDataMeasFmt &&
      ObjPVTypeL != pvVCalcul && ObjPVTypeL != pvVCalculMes)
    ShowWarning("Identification des situations avec StdObj ou NewObj: Objet de type " + ObjPVTypeToStr(ObjPVTypeL) +
                    "\r\nCréation d'un élément NewObjC or StdObjC\r\nComment = " + k->Comment +
                    "\r\nNObjets = " + std::to_string(NObjets),
                "SetListeStandard");
  return 0;
}

tErrorRec TListeObjetsPV::ReadSortKeys(int /*aNoObj*/, TSortObject& aKeys, const std::string& aPath) {
  return aKeys.ReadFromFile(aPath);
}

void TListeObjetsPV::FillSortObjects(int& bPosErr, int& bNoObjR) {
  bPosErr = 5;
  for (int k = 1; k <= NObjets && k <= Count(); ++k) {
    bNoObjR = k;
    TFichDir* e = FichDir(k);
    if (!e->SortObj) e->SortObj = std::make_unique<TSortObject>(this);
    TSortObject* keys = SortObjectOf(e);
    if (keys == nullptr) continue;
    keys->ObjPVType = ObjPVTypeL;
    // The head and the database lines have their keys already, and no file to read them from.
    if (k <= fNObjStd + fNObjCSV) continue;
    bPosErr = 6;
    std::string folder;
    // The read-only test comes first because a file added to the read-only folder is also marked
    // as user data, and must be read from there and not from the user's folder.
    if (keys->IsOriginalDB() || keys->IsDataRO())
      folder = fCheminRO;
    else if (keys->IsUserData())
      folder = Chemin;
    else
      folder = GetCheminByFileName(e->NomF);
    std::string path;
    if (!AddCheminChecked(FindFolderIgnoringCase(folder), e->NomF, path)) continue;
    tErrorRec rec = ReadSortKeys(k, *keys, path);
    const std::string ext = LowerCaseStr(ExtensionFich(e->NomF));
    // A module or inverter file that cannot be read is renamed with a leading "$", so that the
    // next fill leaves it out instead of reporting it again.
    if (rec.HasFatalError() && (ext == "pan" || ext == "ond")) {
      std::string shown = path;
      // Puts a blank on each side of the backslashes for display. The search resumes three
      // characters further on, past the text just inserted, or it would find the same backslash
      // for ever.
      for (size_t p = shown.find('\\'); p != std::string::npos; p = shown.find('\\', p + 3)) shown.replace(p, 1, " \\ ");
      const std::string caption = T("ListReadErrTitle", {ObjPVTypeToStr(ObjPVTypeL)});
      const std::string text = T("ListReadErrMsg", {shown, rec.EMessage});
      MessageBoxSafe(text, caption, kBoxWarning);
      WriteLogMsg(text, kClassName, caption, ltWarn);
      // The file then keeps its name and will be met again at the next fill, so the user is told
      // of this too.
      if (RenommeFich(path, "$" + e->NomF) != 0) {
        std::string target;
        AddCheminChecked(FindFolderIgnoringCase(folder), "$" + e->NomF, target);
        const std::string t2 = T("RenameFileFailed", {path, target});
        MessageBoxSafe(t2, caption, kBoxWarning);
        WriteLogMsg(t2, kClassName, caption, ltWarn);
      }
    }
  }
}

void TListeObjetsPV::FillCLBoxWithoutSorting(int& aPosErr, int& lNoObjR) {
  ListFillWithoutSorting(*this, aPosErr, lNoObjR);
}

// ---- Additions ----

int TListeObjetsPV::AddToList(TObjPV* aObjPV) {
  if (aObjPV == nullptr) return 0;
  int k = NoObjetFich(aObjPV->NomF);
  if (k > 0 && CSVDatabaseKinds().Contains(aObjPV->ObjPVType) && isReadCSV(k)) {
    // A database line of the same name does not count as found: it is hidden, and k goes back to 0
    // so that the object's file is listed in its place.
    if (TSortObject* keys = SortObject(k)) keys->SetStatusBit(kSortOverridden);
    k = 0;
  }
  if (k != 0) {
    LastEntryDate = NowDateTime();
    LastEntryNo = k;
  }
  if (aObjPV->NomF.empty() || k != 0) return k;
  // The name becomes the scan mask below, so a path in it is refused.
  if (!IsPlainFileName(aObjPV->NomF)) return 0;
  // With the file's own name as mask the scan adds this one file. The mask stays narrowed until
  // SetMask is called, which must happen before the next fill.
  Mask = aObjPV->NomF;
  MessagesDir = 0;
  TriOpt = kTriScan;
  AcceptDouble = false;
  AddDir(true, false, false);
  int j = NoFich(aObjPV->NomF);
  // An object read from outside the list's folders (a demo or a copied project keeps its components beside the
  // project) is listed from the folder the program read it from, so that the list shows it and reads it again.
  if (j == 0 && !aObjPV->CheminS.empty()) {
    std::string ownPath;
    if (AddCheminChecked(FindFolderIgnoringCase(aObjPV->CheminS), aObjPV->NomF, ownPath) && FichExiste(ownPath) &&
        AddFile(ownPath) != nullptr)
      j = NoFich(aObjPV->NomF);
  }
  NObjets = Count();
  // Nothing was found: no element stands for the object (the last one's keys must not be taken for its own).
  if (j == 0) return 0;
  LastEntryDate = NowDateTime();
  LastEntryNo = j;
  GiveAddedElementItsKeys(j, aObjPV->ObjPVType, false);
  return j;
}

void TListeObjetsPV::GiveAddedElementItsKeys(int aNoObj, tObjPVType aKind, bool aFavorite) {
  TFichDir* e = FichDir(aNoObj);
  if (e == nullptr) return;
  auto keys = std::make_unique<TSortObject>(this);
  keys->ObjPVType = aKind;
  keys->SetIsUserData(true);
  if (aFavorite) keys->SetStatusBit(kSortFavorite);
  // Its keys (maker, model, figures) are those of its file, read where the scan found it (the user's folder, or the
  // folder beside a project), as for the elements of a fill: a file copied into the workspace after the list was
  // read (a new project's components) is shown by its figures, not as a blank row.
  std::string path;
  // The element's own folder has priority over the user's. If the file cannot be read the element
  // stays in the list with the few marks set above.
  if (AddCheminChecked(FindFolderIgnoringCase(e->Path.empty() ? Chemin : e->Path), e->NomF, path))
    (void)ReadSortKeys(aNoObj, *keys, path);
  e->SortObj = std::move(keys);
}

// Like AddToList, but from a bare file name, and the element added is marked as a favourite. A
// name already in the list just gives its number.
int TListeObjetsPV::AddFromNomFich(const std::string& aNomFich) {
  if (aNomFich.empty()) return 0;
  if (int k = NoObjetFich(aNomFich); k != 0) return k;
  // A name from data never leaves the folder: "../x" or a path is refused.
  if (!IsPlainFileName(aNomFich)) return 0;
  Mask = aNomFich;
  MessagesDir = 0;
  TriOpt = kTriScan;
  AcceptDouble = false;
  AddDir(true, false, false);
  const int j = NoFich(aNomFich);
  LastEntryDate = NowDateTime();
  LastEntryNo = j;
  NObjets = Count();
  // The element is of the list's kind: its keys are read as its kind's, and a search by name finds it again.
  GiveAddedElementItsKeys(j, ObjPVTypeL, true);
  // The element found (0 when the file is not there): its number is what a caller records as the last one used,
  // never the count, which names another element when nothing was added.
  return j;
}

// ---- Progress ----

void TListeObjetsPV::SetProgressbar(TProgressBarControl* aProgressBar, TProgressGroup* aProgressGroupB,
                                    TProgressGroup* aProgressLabel) {
  Progressbar = aProgressBar;
  fProgressGroupB = aProgressGroupB;
  fProgressLabel = aProgressLabel;
  ProgressGroupB = aProgressGroupB;
  ProgressLabel = aProgressLabel;
  if (fProgressGroupB) fProgressGroupB->SetVisible(false);
  if (fProgressLabel) fProgressLabel->SetVisible(false);
  // The group keeps the place the dialog's layout gives it (under the list it belongs to) rather than a pixel
  // position computed from the combo box: a layout keeps it whole in every font and screen scale.
  if (fProgressGroupB) fProgressGroupB->SetColor(kProgressGroupColor);
  NElemUpdate = 20;
  // Reading the elements takes the first 70 percent of the bar, sorting them the remaining 30.
  FracDir = 0.7;
  if (InitVar) {
    // The size found by the last fill is the estimate for this one. At 10 or fewer
    // UpdateProgressbar leaves the bar alone.
    if (ObjPVTypeL == pvSite) NElemPrev = InitVar->NSites;
    if (ObjPVTypeL == pvModule) NElemPrev = InitVar->NPVModules;
    if (ObjPVTypeL == pvGInverter) NElemPrev = InitVar->NInverter;
  }
  if (fProgressLabel) {
    if (ObjPVTypeL == pvSite) ProgressMess = T("LoadingSiteDatabase");
    if (ObjPVTypeL == pvModule) ProgressMess = T("LoadingPVModuleDatabase");
    if (ObjPVTypeL == pvGInverter) ProgressMess = T("LoadingInverterDatabase");
    fProgressLabel->SetText(ProgressMess + " - " + T("PleaseWait") + "...");
  }
}

void TListeObjetsPV::InitProgressBar() {
  if (fProgressGroupB) fProgressGroupB->SetVisible(true);
  if (fProgressLabel) fProgressLabel->SetVisible(true);
  if (Progressbar) {
    using namespace std::chrono;
    // The milliseconds are cut to 32 bits, so the value wraps round about every 49.7 days.
    BeginRead = static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
}

// A positive count is the reading phase, a negative one the sorting phase. With 1000 elements
// expected, 500 sets the bar to 35 and -500 to 70 + 15 = 85.
void TListeObjetsPV::UpdateProgressbar(int aCount) {
  // The test on NElemPrev also keeps the divisions below from dividing by 0.
  if (Progressbar == nullptr || NElemPrev <= 10 || NElemUpdate <= 0) return;
  if (aCount > 0) {
    if (aCount % NElemUpdate == 0)
      Progressbar->SetPosition(static_cast<int>(std::lround(FracDir * 100.0 * aCount / NElemPrev)));
  } else {
    const int n = -aCount;
    if (n % NElemUpdate == 0)
      Progressbar->SetPosition(
          static_cast<int>(std::lround(FracDir * 100.0 + (1 - FracDir) * 100.0 * n / NElemPrev)));
  }
}

void TListeObjetsPV::CloseProgressBar() {
  if (fProgressGroupB) fProgressGroupB->SetVisible(false);
  if (fProgressLabel) fProgressLabel->SetVisible(false);
  // The controls were lent by SetProgressbar: the pointers are dropped and nothing is freed.
  Progressbar = nullptr;
  fProgressGroupB = nullptr;
  fProgressLabel = nullptr;
  ProgressGroupB = nullptr;
  ProgressLabel = nullptr;
}

void TListeObjetsPV::FreeAll() {
  // Tells in the report which step failed; the exception is then passed on.
  int posErr = 1;
  try {
    fListePays.reset();
    posErr = 2;
    fListeNoObj.clear();
    posErr = 4;
    FavoriteList.reset();
    posErr = 5;
    TDirectory::FreeAll();
  } catch (const std::exception& e) {
    ReportError("ObjPVTypeL = " + ObjPVTypeToStr(ObjPVTypeL) + ",  PosErr = " + std::to_string(posErr) +
                    "\r\nFavoriteList = " + PointerToStr(FavoriteList.get()) + "\r\n" + e.what(),
                std::string(kClassName), "FreeAll");
    throw;
  }
  // The numbers and group counts describe elements that are gone, so they go back to the state of
  // an empty list, ready for SetMask and SetListe.
  NoObjet = 1;
  fNoObjetIN = 0;
  NObjets = 0;
  fNObjCSV = 0;
  fNObjRO = 0;
  // The head element went with the others: a count left at 1 would take the first element of the next
  // additions for it.
  fNObjStd = 0;
}

void TListeObjetsPV::CopyInst(const TListeObjetsPV* a) {
  if (a == nullptr) return;
  // The loaded object, the display order and the favourites list are dropped rather than copied. A
  // null source leaves this list unchanged.
  ObjetPVL.reset();
  fListeNoObj.clear();
  FavoriteList.reset();
  CopyDir(*a);
  for (int i = 1; i <= Count(); ++i) {
    // Each copied element gets keys made for this list, because keys are created with the list
    // they belong to.
    auto keys = std::make_unique<TSortObject>(this);
    keys->CopyInst(a->SortObject(i));
    FichDir(i)->SortObj = std::move(keys);
  }
  fListFile = a->fListFile;
  fCheminRO = a->fCheminRO;
  // The group counts and the database version go with the elements: without them the copy would take its
  // database lines and read-only files for user files (the override check, the queries by group).
  fCSVBDVersion = a->fCSVBDVersion;
  fNObjStd = a->fNObjStd;
  fNObjCSV = a->fNObjCSV;
  fNObjRO = a->fNObjRO;
  ObjPVTypeL = a->ObjPVTypeL;
  MessVide = a->MessVide;
  NewObjIN = a->NewObjIN;
  NewObjC = a->NewObjC;
  StdObjC = a->StdObjC;
  SetUpMode = a->SetUpMode;
  IsSorted = a->IsSorted;
  HasFavorites = a->HasFavorites;
  LabelFich = a->LabelFich;
  LastEntryDate = a->LastEntryDate;
  LastEntryNo = a->LastEntryNo;
  NoObjet = a->NoObjet;
  NoObjetA = a->NoObjetA;
  NoCommentInit = a->NoCommentInit;
  TriOption = a->TriOption;
  TriOptionLast = a->TriOptionLast;
  YearMode = a->YearMode;
  ChoiceFilter = a->ChoiceFilter;
  SelOption = a->SelOption;
  AffOptions = a->AffOptions;
  NObjets = Count();
  // The controls stay with the source; otherwise two lists would write into the same boxes.
  ListBox = nullptr;
  ComboBox = nullptr;
  fListColBox = nullptr;
  SetObjetPV(NoObjet, {});
}

// ---- Display controls ----

void TListeObjetsPV::SetListColBox(TListColBox* aValue) {
  // An owned box is freed when another one replaces it, but not when it is set again, since
  // fListColBox would then point to freed memory.
  if (fOwnedListColBox && fOwnedListColBox.get() != aValue) fOwnedListColBox.reset();
  fListColBox = aValue;
}

void TListeObjetsPV::SetListColBox(std::unique_ptr<TListColBox> aValue) {
  fOwnedListColBox = std::move(aValue);
  // Taken after the move, which has already freed the box owned before.
  fListColBox = fOwnedListColBox.get();
}

void TListeObjetsPV::NilListColBox() {
  // A box handed over stays the list's until FreeAndNilDListColBox: detaching it must not free it.
  fListColBox = nullptr;
}

void TListeObjetsPV::FreeAndNilDListColBox() {
  fListColBox = nullptr;
  fOwnedListColBox.reset();
}

bool TListeObjetsPV::SetListColBoxOnMouseDown(std::function<void()> aValue) {
  // Without a box the handler has nowhere to go: it is dropped, and false tells the caller so.
  if (fListColBox == nullptr) {
    WriteLogMsg("No multi-column list box attached (" + ObjPVTypeToStr(ObjPVTypeL) + ")", kClassName,
                "SetListColBoxOnMouseDown", ltDev);
    return false;
  }
  fListColBox->OnMouseDown = std::move(aValue);
  return true;
}

int TListeObjetsPV::SetComboSelection() { return ListSetComboSelection(*this); }

int TListeObjetsPV::GetSelItem(const std::string& SearchString) const { return ListGetSelItem(*this, SearchString); }

std::string TListeObjetsPV::SelItemFileName() const { return ListSelItemFileName(*this); }

std::string TListeObjetsPV::DisplayListe(int aNoObjDeb, int aNoObjEnd, int aOptions) const {
  return ListDisplayListe(*this, aNoObjDeb, aNoObjEnd, aOptions);
}

// ---- Chooser operations (headless defaults; the display layer refines them) ----

tErrorRec TListeObjetsPV::SetObjetPV(int aSetNoObjet, const std::string& aSetNomObj) {
  return ListSetObjetPV(*this, aSetNoObjet, aSetNomObj);
}

void TListeObjetsPV::SetupListe(TObjPV*& bObjPV, uint8_t aOptIN, uint8_t aTriOpt) {
  // The caller keeps its object: a raw reference is never handed a new one here, since the callers that pass none
  // keep nothing that would free it; the element is made current, and a chooser that wants it loaded uses the
  // owning form (ListSetupListe, TListDisplay::Setup).
  ListSetupListeOf(*this, bObjPV, nullptr, aOptIN, aTriOpt);
}

std::string TListeObjetsPV::LabelItem(const std::string& NomFL, const std::string& CommentL) {
  return ListLabelItem(*this, NomFL, CommentL);
}

int TListeObjetsPV::NoObjetListeSelect() { return ListNoObjetListeSelect(*this); }

std::unique_ptr<TObjPV> TListeObjetsPV::CreateObjPV() {
  std::unique_ptr<TObjPV> obj;
  // A kind whose class is not registered gives null, so callers test the result as InvalidateCSV
  // does.
  if (IsObjPVClassRegistered(ObjPVTypeL)) CreateObjPVOfType(ObjPVTypeL, obj);
  return obj;
}

// An object frees itself without raising (destructors never throw here), so there is no failure to report.
// No failure to report while an object is freed: the objects' destructors here do not throw.
void TListeObjetsPV::FreeObjPV(std::unique_ptr<TObjPV>& bObjPV) { bObjPV.reset(); }

int TListeObjetsPV::ColumnWidth(int aCol) const {
  const double scale = TEnvManager::Instance() ? TEnvManager::Instance()->ScreenScale() : 1.0;
  // The list has one column by default. fTab is already scaled by SetMask; the fallback of 180 is
  // scaled here.
  return aCol == 1 ? static_cast<int>(std::lround(fTab > 0 ? fTab : 180 * scale)) : 0;
}

std::string TListeObjetsPV::ColumnTitles() const { return {}; }

std::string TListeObjetsPV::ListLine(int aNoObj) {
  TSortObject* keys = SortObject(aNoObj);
  return LabelItem(GetNomFByFileNo(aNoObj), keys ? keys->Comment : std::string());
}

// ---- Sorting, favourites, availability ----

void TListeObjetsPV::SetListeTriee(int /*aTriOpt*/, int aSpecParam) {
  if (Count() == 0) {
    TListControl* cb = ComboBox;
    TListControl* lb = ListBox;
    TListColBox* clb = fListColBox;
    // The controls are detached during the fill so that it does not write rows into them, and are
    // put back afterwards.
    ComboBox = nullptr;
    ListBox = nullptr;
    fListColBox = nullptr;
    SetMask();
    SetListe();
    ComboBox = cb;
    ListBox = lb;
    fListColBox = clb;
  }
  // Records the settings the list was built with, so SetTriOption can tell whether anything has
  // changed.
  TriOptionLast = TriOption;
  fSelOptionLast = SelOption;
  fYearModeLast = YearMode;
  fSpecParamLast = aSpecParam;
}

void TListeObjetsPV::SetTriOption(int aNoColTri, int SpecParam) {
  if (!IsSorted) return;
  // Turns the clicked column into a sort order: column 4 of the modules shows the manufacturer and
  // becomes order 3. A column of 0 or less keeps the present order and just applies changes of the
  // other settings.
  if (aNoColTri > 0) {
    int o = aNoColTri;
    switch (ObjPVTypeL) {
      case pvModule:
      case pvBattery: o = aNoColTri == 4 ? 3 : aNoColTri; break;
      case pvGInverter:
      case pvPump: o = aNoColTri == 5 ? 3 : aNoColTri; break;
      // Regulators have a single order, whichever column is clicked.
      case pvRegulator: o = 1; break;
      case pvAddress: o = aNoColTri == 3 ? 2 : aNoColTri; break;
      default: break;
    }
    TriOption = o;
  }
  // Kept now, because SetListeTriee overwrites fYearModeLast below.
  const TYearMode yearModeBefore = fYearModeLast;
  NoObjetA = NoObjetListeSelect();
  // The list is rebuilt only when one of the four remembered settings differs, so a second click
  // on the same column costs nothing.
  if (TriOption != TriOptionLast || SelOption != fSelOptionLast || YearMode != fYearModeLast ||
      SpecParam != fSpecParamLast) {
    SetListeTriee(TriOption, SpecParam);
    SetObjetPV(NoObjet, {});
  }
  if (YearMode != yearModeBefore) {
    const bool comboShows = ComboBox == nullptr || ComboBox->ItemIndex >= 0;
    const bool colShows = fListColBox == nullptr || fListColBox->GetItemIndex() >= 0;
    if (comboShows && colShows) MessageNotAvailable(NoObjetA, false);
  }
}

int TListeObjetsPV::NoColTri_FromTriOption() const {
  // The sort key is in the low bits; a dialog may flag the list in bit 7 (the optimizers' four sub-modules).
  const int o = TriOption & 0x7F;
  if (o <= 0) return 1;
  switch (ObjPVTypeL) {
    case pvModule:
    case pvBattery: return o == 3 ? 4 : o;
    case pvGInverter:
    case pvPump: return o == 3 ? 5 : o;
    case pvAddress: return o == 3 ? 1 : o;
    default: return o;
  }
}

std::string TListeObjetsPV::FavoritesFileName() const {
  if (fListFile.empty()) return {};
  std::string path;
  // The favourites file has the name of the list file with its own extension and lies in the
  // user's folder, never in the read-only one.
  if (!AddCheminChecked(FindFolderIgnoringCase(ObjPVTypeDir(ObjPVTypeL, false)),
                        ChangeExtensionFich(fListFile, kFavoritesExt), path))
    return {};
  return path;
}

void TListeObjetsPV::ReadFavorites() {
  // Made even when there is no folder or file, so that later changes have a place to be noted.
  if (!FavoriteList) FavoriteList = std::make_unique<std::vector<std::string>>();
  if (!DossierExiste(FindFolderIgnoringCase(ObjPVTypeDir(ObjPVTypeL, false)))) return;
  const std::string file = FavoritesFileName();
  if (!file.empty() && FichExiste(file)) {
    TBufStr stream(file, dosRead, 4096, 500, false, true, 0, 2);
    if (stream.IOError == 0) {
      // Emptied only once the file is open, so a failed reading keeps the names already in memory.
      FavoriteList->clear();
      std::string line;
      while (stream.Readln(line)) {
        const std::string entry = UpperBare(DelTrailingChar(TrimSpaces(line), ';'));
        if (entry.empty()) continue;
        for (int k = 1; k <= Count(); ++k) {
          TSortObject* keys = SortObject(k);
          // The overridden line is passed over so that the mark falls on the user's file of the
          // same name, which is the one shown. The first match ends the search.
          if (keys && !keys->StatusBit(kSortOverridden) && UpperBare(NomFich(k)) == entry) {
            keys->SetStatusBit(kSortFavorite);
            break;
          }
        }
        // An entry that matches no element is kept all the same: the database may just not have been readable
        // this time, and the list writes its favourites back when it is freed.
        FavoriteList->push_back(entry);
      }
    }
  }
  WriteLogMsg("ObjPVType=" + ObjPVTypeToStr(ObjPVTypeL) + ", NFavorites = " + std::to_string(FavoriteList->size()),
              kClassName, "ReadFavorites", ltNorm);
}

void TListeObjetsPV::WriteFavorites() {
  // Without a favourites list nothing was read or changed, and writing would replace the file with
  // an empty one.
  if (!HasFavorites || !FavoriteList) return;
  const std::string file = FavoritesFileName();
  if (file.empty()) return;
  if (TestWriteAccess(FindFolderIgnoringCase(ObjPVTypeDir(ObjPVTypeL, false))) != 1) return;
  // The stream writes a temporary file and replaces the former list only on a successful close.
  TDOSStr stream(file, dosCreate, false, 128, true, 0, 2);
  if (stream.IOError != 0) return;
  for (const std::string& entry : *FavoriteList)
    if (!entry.empty()) stream.WriteLn(entry, 0);
  stream.Close();
  WriteLogMsg("NFavorites = " + std::to_string(FavoriteList->size()), kClassName, "WriteFavorites", ltNorm);
}

// Puts the marks back from the names, for instance after the keys were made anew. The result is
// the number of names kept, not of elements marked.
int TListeObjetsPV::SetFavoritesToSortObjects(bool Clear) {
  if (!HasFavorites || !FavoriteList) return 0;
  if (Clear)
    for (int k = 1; k <= Count(); ++k)
      if (TSortObject* keys = SortObject(k)) keys->ClearStatusBit(kSortFavorite);
  for (const std::string& entry : *FavoriteList) {
    const std::string e = UpperBare(entry);
    for (int k = 1; k <= Count(); ++k) {
      TSortObject* keys = SortObject(k);
      if (keys && !keys->StatusBit(kSortOverridden) && UpperBare(NomFich(k)) == e) {
        keys->SetStatusBit(kSortFavorite);
        break;
      }
    }
  }
  return static_cast<int>(FavoriteList->size());
}

namespace {
// Case is ignored because names read from the file are in upper case while those added here keep
// the case of the file name.
int IndexOfText(const std::vector<std::string>& list, std::string_view text) {
  const std::string u = UpperCaseStr(text);
  for (size_t i = 0; i < list.size(); ++i)
    if (UpperCaseStr(list[i]) == u) return static_cast<int>(i);
  return -1;
}
}  // namespace

void TListeObjetsPV::SetFavoritesFromListbox() {
  if (!HasFavorites || !FavoriteList || !fListColBox) return;
  for (int r = 0; r < Count() && r < static_cast<int>(fListColBox->Items.size()); ++r) {
    if (!fListColBox->Selected(r)) continue;
    // Row r is the same in Items and in the attached list box because AddObject adds to both; the
    // element number comes from the row.
    const int k = fListColBox->Items[r].Object;
    TSortObject* keys = SortObject(k);
    if (!keys) continue;
    keys->ToggleStatusBit(kSortFavorite);
    const std::string name = NomFichSansExt(NomFich(k));
    const int i = IndexOfText(*FavoriteList, name);
    // The name list follows the mark just toggled: a name is added only if missing and removed
    // only if present, so no entry is doubled here.
    if (i < 0 && keys->IsFavorite())
      FavoriteList->push_back(name);
    else if (i >= 0 && !keys->IsFavorite())
      FavoriteList->erase(FavoriteList->begin() + i);
  }
}

void TListeObjetsPV::SetFavoritesToListBox() {
  if (!HasFavorites || !FavoriteList || !ListBox) return;
  for (const std::string& entry : *FavoriteList) {
    int k = NoFich(entry);
    if (k == 0) {
      // Entries are bare names; file elements carry their extension.
      for (int i = 1; i <= Count() && k == 0; ++i)
        if (UpperBare(NomFich(i)) == UpperBare(entry)) k = i;
    }
    const int row = ListBox->IndexOfObject(k);
    // An entry without an element, or whose element is filtered out of the box, selects nothing.
    if (k > 0 && row >= 0) ListBox->SetSelected(row, true);
  }
}

void TListeObjetsPV::AddToFavorites(int aNoObjPV) {
  if (!HasFavorites || aNoObjPV < 1 || aNoObjPV > Count()) return;
  if (TSortObject* keys = SortObject(aNoObjPV)) keys->SetStatusBit(kSortFavorite);
  if (FavoriteList) FavoriteList->push_back(NomFichSansExt(NomFich(aNoObjPV)));
}

void TListeObjetsPV::ChangeFavorite(int aNoObjPV) {
  if (!HasFavorites || aNoObjPV < 1 || aNoObjPV > Count()) return;
  TSortObject* keys = SortObject(aNoObjPV);
  if (!keys) return;
  // The mark is toggled first, and its new state decides whether the name is added or removed.
  keys->ToggleStatusBit(kSortFavorite);
  if (!FavoriteList) return;
  const std::string name = NomFichSansExt(NomFich(aNoObjPV));
  if (keys->IsFavorite()) {
    FavoriteList->push_back(name);
  } else if (int i = IndexOfText(*FavoriteList, name); i >= 0) {
    FavoriteList->erase(FavoriteList->begin() + i);
  }
}

bool TListeObjetsPV::isFavorite(int aNoObj) const {
  const TSortObject* keys = SortObject(aNoObj);
  return keys != nullptr && keys->IsFavorite();
}

TYearMode TListeObjetsPV::YearModeFromInitVar() const {
  if (!InitVar) return ymAll;
  TYearMode m = ymAll;
  switch (ObjPVTypeL) {
    case pvModule: m = InitVar->LastModAvail; break;
    case pvGInverter: m = InitVar->LastInvAvail; break;
    case pvBattery: m = InitVar->LastBatAvail; break;
    case pvRegulator: m = InitVar->LastRegAvail; break;
    case pvPump: m = InitVar->LastPmpAvail; break;
    default: return ymAll;
  }
  // A preference never set counts as no restriction.
  return m == ymNone ? ymAll : m;
}

void TListeObjetsPV::YearModeToInitVar() const {
  if (!InitVar) return;
  // Must cover the same kinds as YearModeFromInitVar, so that a choice saved here is found again.
  switch (ObjPVTypeL) {
    case pvModule: InitVar->LastModAvail = YearMode; break;
    case pvGInverter: InitVar->LastInvAvail = YearMode; break;
    case pvBattery: InitVar->LastBatAvail = YearMode; break;
    case pvRegulator: InitVar->LastRegAvail = YearMode; break;
    case pvPump: InitVar->LastPmpAvail = YearMode; break;
    default: break;
  }
}

std::string TListeObjetsPV::AvailabilityStr(const TSortObject* aObj) {
  if (aObj == nullptr) return {};
  // The last year wins when both are known: 2015 to 2020 shows as until 2020. A year of 0 means
  // not known.
  if (aObj->YearEnd != 0) return T("UntilYearYYYY", {std::to_string(aObj->YearEnd)});
  if (aObj->YearBeg != 0) return T("SinceYearYYYY", {std::to_string(aObj->YearBeg)});
  return {};
}

std::string TListeObjetsPV::AvailabilityStr(int aNoObj) const { return AvailabilityStr(SortObject(aNoObj)); }

namespace {
// Two-digit years: 32 to 99 are 19xx, 1 to 31 are 20xx.
int FullAvailYear(int y) {
  // 98 becomes 1998 and 12 becomes 2012; 0, meaning unknown, and full years such as 2015 pass
  // unchanged.
  if (y >= 32 && y <= 99) return 1900 + y;
  if (y >= 1 && y <= 31) return 2000 + y;
  return y;
}
}  // namespace

bool TListeObjetsPV::IsAvailable(int aNoObj) const {
  const TSortObject* k = SortObject(aNoObj);
  // An element without keys can be accepted only when no restriction is set.
  if (k == nullptr) return YearMode == ymAll || YearMode == ymNone;
  const int first = FullAvailYear(k->YearBeg);
  const int last = FullAvailYear(k->YearEnd);
  // Gives a full year whether the date holds two digits or four: 24 and 2024 both give 2024.
  const int thisYear = 2000 + GetTDateNow().Year % 100;
  switch (YearMode) {
    case ymAll:
    case ymNone: return true;
    case ymFavorite: return k->IsFavorite();
    case ymSandiaDB: return !k->SandiaMod.empty();
    default: break;
  }
  // Without any date the product cannot be ruled out, so it passes each of the modes based on
  // years.
  if (k->YearBeg == 0 && k->YearEnd == 0) return true;
  // The last year itself still counts: in 2024 a product ending in 2024 is available, one ending
  // in 2023 is not, but the latter passes under ymAvLastyear.
  if (YearMode == ymAvailable) return !(last != 0 && last < thisYear);
  if (YearMode == ymAvLastyear) return !(last != 0 && last < thisYear - 1);
  if (YearMode >= ymFrom2002 && YearMode < ymFromLast) {
    // Relies on the modes following each other year by year: the third after ymFrom2002 means from
    // 2005. A product whose first year is unknown passes.
    const int from = 2002 + static_cast<int>(YearMode - ymFrom2002);
    return !(first != 0 && first < from);
  }
  return true;
}

void TListeObjetsPV::MessageNotAvailable(int aNoObjet, bool ChangeSel) {
  std::string word;
  switch (ObjPVTypeL) {
    case pvModule: word = T("ThePVModule", 1); break;
    case pvGInverter: word = T("TheInverter", 1); break;
    case pvBattery: word = T("TheBattery", 1); break;
    case pvRegulator: word = T("TheController", 1); break;
    default: word = T("TheComponent", 1); break;
  }
  word += " ";
  // The first two rows of the manufacturer box do not count as a manufacturer.
  const std::string manuf = (ComboManuf && ComboManuf->ItemIndex > 1) ? ComboManuf->SelectedText() : std::string();
  std::string name;
  if (ObjetPVL) {
    // For a loaded object the name is the second part of its comment, between commas; otherwise it
    // is made from the keys of the element.
    name = NthField(ObjetPVL->Comment, 2, ',');
  } else if (aNoObjet > 0) {
    if (const TSortObject* k = SortObject(aNoObjet)) {
      if (ComponentKinds().Contains(ObjPVTypeL) && ObjPVTypeL != pvDCConverter)
        name = k->Model + " " + T("OfXX", {k->Manuf}) + " ";
      else
        name = k->Comment;
    }
  }
  std::string msg;
  if (!name.empty()) {
    const std::string p = word + "\"" + name + "\" ";
    switch (YearMode) {
      case ymAll: msg = T("ComponentNotAvailable"); break;
      case ymFavorite:
        msg = p + T("IsNotPresentInFavorites") + "\r\n\n" + T("WouldYouLikeToAddIt") + "\r\n\n" +
              T("NBYouCanDefineFavorites");
        break;
      case ymAvailable:
      case ymAvLastyear: msg = p + T("IsNoMoreAvailable"); break;
      case ymSandiaDB: msg = p + "is not present in the Sandia database."; break;
      default: msg = p + T("WasIntroducedOnMarket"); break;
    }
    if (ChangeSel && YearMode != ymSandiaDB && YearMode != ymAll) {
      // Done after the message is composed, since its text depends on the mode in force. Lifting
      // the restriction and sorting again lets the component appear in the list.
      YearMode = ymAll;
      SetListeTriee(TriOptionLast, fSpecParamLast);
    }
  } else if (!manuf.empty()) {
    switch (YearMode) {
      case ymAll: msg = T("ListErrNoCompFoundManuf"); break;
      case ymFavorite: msg = T("ListErrNoFavoriteFoundManuf"); break;
      case ymAvailable:
      case ymAvLastyear: msg = T("ListErrNoCompAvailManuf"); break;
      case ymSandiaDB: msg = T("ListErrNoModuleSandiaManuf"); break;
      default: msg = T("ListErrNoRecentCompManuf"); break;
    }
  }
  if (!msg.empty()) MessageBoxSafe(msg, T("Warning", 1), kBoxWarning);
}

// ---- Elements, paths, overriding files ----

TSortObject* TListeObjetsPV::SortObject(int aNoObj) const { return SortObjectOf(FichDir(aNoObj)); }

std::string TListeObjetsPV::ObjectStr(int aNoObj) const {
  const TFichDir* e = FichDir(aNoObj);
  return e ? e->ObjStr : std::string();
}

std::string TListeObjetsPV::GetNomFByFileNo(int FileNo) const {
  const TFichDir* e = FichDir(FileNo);
  return e ? e->NomF : std::string();
}

std::string TListeObjetsPV::GetCheminByFileNo(int FileNo) const {
  const TFichDir* e = FichDir(FileNo);
  if (e == nullptr) {
    ReportError("FileNo out of range " + std::to_string(FileNo), std::string(kClassName), "GetCheminByFileNo");
    return {};
  }
  // A folder of its own comes first: an element read from beside a project is not in the list's
  // folders. For a database line this is the mark kCSVPath, which is no folder.
  if (!e->Path.empty()) return e->Path;
  const TSortObject* k = SortObjectOf(e);
  if (k == nullptr) {
    std::string p;
    if (AddCheminChecked(FindFolderIgnoringCase(fCheminRO), e->NomF, p) && FichExiste(p)) return fCheminRO;
    return {};
  }
  if (k->IsDataRO()) return fCheminRO;
  if (k->IsOriginalDB()) return {};
  return Chemin;
}

std::string TListeObjetsPV::FullPath(int Index) const {
  const TFichDir* e = FichDir(Index);
  // A number out of range gives an empty text, as the other queries by number do, rather than an exception that
  // the dialogs showing the path do not catch (it would end the program).
  if (e == nullptr) return {};
  if (!e->Path.empty()) {
    // A database line has no file, so the mark itself is returned; callers must not open it as a
    // path.
    if (e->Path == kCSVPath) return e->Path;
    std::string p;
    return AddCheminChecked(e->Path, e->NomF, p) ? p : std::string();
  }
  const TSortObject* k = SortObjectOf(e);
  const std::string& folder = (k && k->IsDataRO()) ? fCheminRO : Chemin;
  std::string p;
  return AddCheminChecked(FindFolderIgnoringCase(folder), e->NomF, p) ? p : std::string();
}

// Gives 0 when the file has no name in the list, no folder or no presence on disk, so 0 must be
// read as "unknown".
double TListeObjetsPV::GetLastModificationDate(int aFileNo) const {
  const std::string name = GetNomFByFileNo(aFileNo);
  if (name.empty()) return 0;
  const std::string folder = FindFolderIgnoringCase(GetCheminByFileName(name));
  if (!DossierExiste(folder)) {
    // The test of a folder's presence fails no system call, so there is no system message to show: the box says
    // what was not found, naming the folder.
    MessageBoxSafe(T("FolderNotFound") + ": " + folder, std::string(kClassName), kBoxWarning);
    return 0;
  }
  std::string p;
  if (!AddCheminChecked(folder, name, p) || !FichExiste(p)) return 0;
  return FileTimeStamp(p);
}

bool TListeObjetsPV::isReadCSV(int aNoObj) const {
  const TSortObject* k = SortObject(aNoObj);
  return k != nullptr && k->IsOriginalDB();
}

bool TListeObjetsPV::isOriginalBD(int aNoObj) const {
  const TSortObject* k = SortObject(aNoObj);
  // A file someone added to the read-only folder carries both marks and is not counted as
  // original.
  return k != nullptr && (k->IsOriginalDB() || (k->IsDataRO() && !k->IsUserData()));
}

std::string TListeObjetsPV::GetCheminByFileName(const std::string& FileName) const {
  const int k = NoFich(FileName);
  const TSortObject* keys = SortObject(k);
  if (keys == nullptr) {
    std::string p;
    // A name that is not in the list is looked for in the read-only folder; failing that the
    // user's folder is given, whether or not the file exists there.
    if (AddCheminChecked(FindFolderIgnoringCase(fCheminRO), FileName, p) && FichExiste(p)) return fCheminRO;
    return Chemin;
  }
  const std::string folder = keys->IsDataRO() ? fCheminRO : Chemin;
  // An element listed from the folder it was read from, outside the list's own folders, is found there.
  if (const TFichDir* e = FichDir(k); e != nullptr && !e->Path.empty() && e->Path != kCSVPath) {
    std::string own, usual;
    // The element's own folder is used only when the file is missing from the usual one and is
    // really present there.
    if (!(AddCheminChecked(FindFolderIgnoringCase(folder), FileName, usual) && FichExiste(usual)) &&
        AddCheminChecked(e->Path, FileName, own) && FichExiste(own))
      return e->Path;
  }
  return folder;
}

int TListeObjetsPV::NoObjetFich(const std::string& NomFL) {
  if (Count() <= 1) {
    // A list holding only its head element is filled again from scratch: the global lists are otherwise filled
    // without clearing and would hold that element twice.
    if (Count() == 1) FreeAll();
    SetMask();
    SetListe();
  }
  if (NomFL.empty()) return 0;
  if (int k = NoFich(NomFL); k > 0) return k;
  // Database lines are listed without extension, so a name such as "abc.PAN" is tried again as
  // "abc".
  const std::string bare = NomFichSansExt(NomFL);
  return bare.empty() ? 0 : NoFich(bare);
}

bool TListeObjetsPV::ExistNomFExceptRO(std::string_view aFilename) const {
  for (int k = 1; k <= Count(); ++k) {
    if (!SameTextTrimmed(NomFich(k), aFilename)) continue;
    const TSortObject* keys = SortObject(k);
    // Any element of this name outside the purely read-only ones is enough, even when a database
    // line has the same name.
    if (keys == nullptr || !keys->IsDataRO() || keys->IsUserData()) return true;
  }
  return false;
}

bool TListeObjetsPV::IsROData(const std::string& FileName) const {
  if (FileName.empty()) return false;
  const TSortObject* k = SortObject(NoFich(FileName));
  if (k != nullptr) return k->IsDataRO() && !k->IsUserData();
  std::string p;
  // A name not in the list is judged by whether the file exists in the read-only folder.
  return AddCheminChecked(FindFolderIgnoringCase(fCheminRO), FileName, p) && FichExiste(p);
}

// Finds another element with the same comment, ignoring case and spaces: "My House" equals
// "MYHOUSE". The element whose file is NomFC does not count against itself. Gives 0 when there is
// none or the comment is empty.
int TListeObjetsPV::ExistComment(const std::string& CommentC, const std::string& NomFC) const {
  if (CommentC.empty()) return 0;
  const std::string c = RemoveAllSpaces(UpperCaseStr(CommentC));
  const std::string n = RemoveAllSpaces(UpperCaseStr(NomFC));
  for (int k = 1; k <= NObjets && k <= Count(); ++k) {
    const TSortObject* keys = SortObject(k);
    if (keys && RemoveAllSpaces(UpperCaseStr(keys->Comment)) == c && UpperCaseStr(NomFich(k)) != n) return k;
  }
  return 0;
}

int TListeObjetsPV::NoFichOverride(const std::string& NomF) const {
  for (int k = 1; k <= Count(); ++k) {
    const TSortObject* keys = SortObject(k);
    if (keys && keys->StatusBit(kSortOverriding) && SameTextTrimmed(NomFich(k), NomF)) return k;
  }
  return 0;
}

bool TListeObjetsPV::IsOverridingROData(const std::string& FileName) const {
  if (NoFichOverride(FileName) > 0) return true;
  // The file element carries the extension: compare bare names too.
  const std::string bare = UpperBare(FileName);
  for (int k = 1; k <= Count(); ++k) {
    const TSortObject* keys = SortObject(k);
    if (keys && keys->StatusBit(kSortOverriding) && UpperBare(NomFich(k)) == bare) return true;
  }
  return false;
}

bool TListeObjetsPV::IsExternalFileNameInRODB(const std::string& FileName) const {
  const std::string bare = NomFichSansExt(FileName);
  bool found = false;
  for (int k = 1; k <= Count() && !found; ++k) {
    const std::string name = NomFich(k);
    if (SameStrOpt(name, bare, 7) || SameStrOpt(name, FileName, 7)) found = IsROData(name);
  }
  return found;
}

bool TListeObjetsPV::IsFileOverridingROData(const std::string& FileName, bool IsExternalFile) {
  const tObjPVType kind = ObjPVTypeOfFile(FileName);
  if (kind == pvNone) return false;
  TGlobalListFinder finder = gGlobalListFinder.load();
  TListeObjetsPV* list = finder ? finder(kind) : nullptr;
  if (list == nullptr) return false;
  // The list may not have been used yet; it is filled first, since an empty list would answer
  // false.
  if (list->Count() == 0) {
    list->SetMask();
    list->SetListe();
  }
  return IsExternalFile ? list->IsExternalFileNameInRODB(FileName) : list->IsOverridingROData(FileName);
}

bool TListeObjetsPV::DeleteUserDuplicate(int aUserNo, int aDBNo, const std::string& aFolder, const std::string& aName,
                                         TObjPV* aDatabaseObj) {
  // Even a file the user let go is kept in the workspace's recycle bin, never deleted for good; without a
  // workspace it stays where it is.
  std::string p;
  const std::string bin = RecycleBinFolder();
  if (bin.empty() || !AddCheminChecked(FindFolderIgnoringCase(aFolder), aName, p)) return false;
  // The move comes first: if it fails, neither the list nor the database line has been changed.
  if (DeplaceFich(p, AddChemin(bin, aName), false) != 0) return false;
  // Projects name the component by this file: the database's version takes its place, so that they (and the
  // command line, which reads files only) go on finding it, now as the database gives it.
  if (aDatabaseObj != nullptr && aDatabaseObj->WriteObj(aName, CheminFich(false, p)).HasNoFatalError()) {
    if (TSortObject* ki = SortObject(aDBNo)) ki->SetStatusBit(kSortOverridden);
    if (TSortObject* kk = SortObject(aUserNo)) kk->SetStatusBit(kSortOverriding);
  } else {
    // Without a database version in its place the element goes and the line is shown again. The
    // line's number stays right after the removal, because user elements come after the database
    // group.
    ElimFich(aUserNo);
    NObjets = Count();
    if (TSortObject* k = SortObject(aDBNo)) k->ClearStatusBit(kSortOverridden);
  }
  MessageBoxSafe(T("CmpCopyMovedToRecycleBin", {aName, bin}), T("Warning", 1), kMbOK | kMbIconInformation);
  return true;
}

void TListeObjetsPV::InvalidateCSV(int aNoObj) {
  // Nothing to compare without database elements or without user files after them. With a head,
  // 200 read-only elements and 205 in all, the user files are numbers 202 to 205.
  if (!(fNObjCSV > 1 || fNObjRO > 1) || fNObjStd + fNObjRO >= NObjets) return;
  std::vector<int> todo;
  if (aNoObj <= fNObjStd) {
    // Goes from the last element down, because a removal below shifts the numbers above it, and
    // those are already done.
    for (int k = NObjets; k >= fNObjStd + fNObjRO + 1; --k) todo.push_back(k);
  } else {
    todo.push_back(aNoObj);
  }
  const bool compared = ObjPVTypeL == pvSite || ObjPVTypeL == pvModule || ObjPVTypeL == pvGInverter ||
                        ObjPVTypeL == pvBattery || ObjPVTypeL == pvRegulator || ObjPVTypeL == pvPump;
  // A workspace that never recorded a version of this database is new: its copies come from the database it
  // reads now, and there is no newer version to ask about.
  TVersion previous = compared ? StoredDatabaseVersion(ObjPVTypeL) : fCSVBDVersion;
  if (previous.Equals(TVersion())) previous = fCSVBDVersion;
  for (int k : todo) {
    if (k > Count()) continue;
    const std::string n = NomFich(k);
    const std::string b = NomFichSansExt(n);
    const std::string folder = GetCheminByFileNo(k);
    int i = 0;
    for (int j = fNObjStd + 1; j <= fNObjStd + fNObjRO && i == 0; ++j) {
      const bool csv = j <= fNObjStd + fNObjCSV;
      // Database lines are named without extension and read-only files with it, so each group is
      // compared with the matching form of the name.
      if (SameTextTrimmed(NomFich(j), csv ? std::string_view(b) : std::string_view(n))) i = j;
    }
    if (i == 0) continue;

    // Starts as "different": a copy that could not be compared leads to the question rather than
    // being taken as identical.
    uint32_t d = 1;
    TObjPVComparer comparer = nullptr;
    {
      std::lock_guard lock(gComparerMutex);
      // Copied under the lock and used outside it, so the lock is not held while files are read.
      comparer = gComparers[ObjPVTypeL];
    }
    std::unique_ptr<TObjPV> db;
    if (compared && comparer != nullptr) {
      db = CreateObjPV();
      std::unique_ptr<TObjPV> user = CreateObjPV();
      if (db && user) {
        // The database file is read from its own folder: by its bare name the user's copy of the same name, met
        // first, would be compared with itself and a changed copy never found.
        std::string dbPath;
        bool ok = isReadCSV(i) ? !db->GetFromString(ObjectStr(i)).HasFatalError()
                               : AddCheminChecked(FindFolderIgnoringCase(GetCheminByFileNo(i)), NomFich(i), dbPath) &&
                                     db->ReadObjet(dbPath) == 0;
        std::string userPath;
        ok = ok && AddCheminChecked(FindFolderIgnoringCase(folder), n, userPath) && user->ReadObjet(userPath) == 0;
        // After a failed reading d stays 1 and the database object is dropped, so that
        // DeleteUserDuplicate does not write a half-read object over the user's file.
        if (ok) d = comparer(*user, *db);
        else db.reset();
      }
    }
    // A user file that only repeats its database line stays where it is and stands for the line, as a modified
    // one does: projects name it by its file name (a new project copies its template's components into the
    // workspace), and a file removed behind their back would leave them without their component. Nothing is moved
    // or deleted unless the user answers for it below.
    const auto overrides = [this, i, k] {
      if (TSortObject* ki = SortObject(i)) ki->SetStatusBit(kSortOverridden);
      if (TSortObject* kk = SortObject(k)) kk->SetStatusBit(kSortOverriding);
    };
    // While the database has not changed the user is asked nothing: the copy simply stands for its
    // line.
    if (previous.Equals(fCSVBDVersion)) {
      overrides();
    } else if (ObjPVTypeL != pvSite) {
      if (d == 0) {
        overrides();
      } else if ((d & 0xFF3Fu) != 0) {
        if (TSortObject* kk = SortObject(k)) {
          // The previous version too: the text names both, so the user sees which version the copy was made for.
          const std::string text =
              T("NewVersionXXDatabase", {fCSVBDVersion.ToString(), previous.ToString()}) + "\r\n\n" +
              T("CmpModifiedKeepModif", {kk->Model, kk->Manuf});
          // The question is whether to keep the modified copy, so "no" is the answer that replaces
          // it.
          if (MessageBoxSafe(text, T("Warning", 1), kBoxYesNoQuestion) == kBoxAnswerNo)
            (void)DeleteUserDuplicate(k, i, folder, n, db.get());
        }
      }
    }
  }
}

void TListeObjetsPV::RemoveFromList(int aNoObj) {
  TFichDir* e = FichDir(aNoObj);
  if (e == nullptr) return;
  if (SortObjectOf(e) != nullptr) {
    const int j = NoFich(NomFichSansExt(e->NomF));
    // The user's file may have hidden a database line of the same bare name; removing the file
    // makes the line visible again.
    if (TSortObject* kj = SortObject(j); kj && j != aNoObj) kj->ClearStatusBit(kSortOverridden);
  }
  // The elements after this one move down by one number, so a caller removing several must go from
  // the last to the first.
  ElimFich(aNoObj);
  NObjets = Count();
}

void TListeObjetsPV::DeleteAllFiles() {
  const std::string recycle = RecycleBinFolder();
  // Without a recycle folder no file is touched. The loop runs backwards because RemoveFromList
  // shifts the higher numbers.
  for (int k = Count(); k >= 1 && !recycle.empty(); --k) {
    const std::string folder = GetCheminByFileNo(k);
    if (folder.empty() || folder == kCSVPath) continue;
    const std::string name = GetNomFByFileNo(k);
    std::string p, target;
    if (!AddCheminChecked(FindFolderIgnoringCase(folder), name, p) || !FichExiste(p)) continue;
    if (!AddCheminChecked(recycle, name, target)) continue;
    // The element leaves the list only when its file has really been moved.
    if (DeplaceFich(p, target, true) == 0) RemoveFromList(k);
  }
  // The list is emptied whatever was moved; the next fill reads again what is on disk.
  FreeAll();
}

// ---- Element helpers ----

void TListeObjetsPV::InsertElement(int aNo, std::unique_ptr<TFichDir> aElem) {
  auto& items = Items();
  // Places outside the list are brought to its ends: with five elements, 0 means place 1 and 9
  // means place 6, after the last. NObjets is not changed here, so the caller must update it.
  const int pos = std::clamp(aNo, 1, Count() + 1) - 1;
  items.insert(items.begin() + pos, std::move(aElem));
}

void TListeObjetsPV::TruncateElements(int aFrom) {
  // Removes from the end so that the numbers still to be removed stay valid; a start below 1
  // empties the list.
  for (int i = Count(); i >= std::max(aFrom, 1); --i) ElimFich(i);
}

}  // namespace tarvik
