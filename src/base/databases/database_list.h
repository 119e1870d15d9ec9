#pragma once
// The database list of one object kind: every stored object of the kind that the user can choose from. Its
// elements, numbered from 1, stand in four groups: an optional head element (the standard object or a new,
// unsaved one), the lines of the kind's CSV component database, the object files of the kind's folder in the
// read-only data folder, and the object files of the kind's folder in the user's workspace. Each element is a
// folder entry (TFichDir) carrying its sort keys (TSortObject). A user file overrides the database element of the
// same name; files whose name begins with "$" (set aside after a read error) are never listed.
//
// The list keeps sort options, favourites (one file per kind in the kind's user folder) and the availability
// filter. The display controls are headless models (rows of ";"-separated columns whose last field may be "$" and
// eight hexadecimal digits, the row's background colour); the widgets that show them come from the interface layer.
//
// The specialised lists (sites, meteo, projects, Sandia modules, components) derive from this class and override
// its virtual operations: the CSV line hook (ReadCSVLine), the sort-key hook (ReadSortKeys), the column and line
// formats (ColumnTitles, ListLine) and the operations of the chooser (SetListeTriee, SetObjetPV, SetupListe ...).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/objects/obj_pv_types.h"
#include "base/objects/sort_object.h"
#include "util/core/error_rec.h"
#include "util/core/version_number.h"
#include "util/files/directory.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TObjPV;

// ---- Headless display controls ----

// One row of a list control: its text and the element number it carries.
struct TListItem {
  std::string Text;
  int Object = 0;
  bool Selected = false;
};

// A list box or combo box model. ItemIndex is the focused / chosen row (-1: none); rows may also be selected
// (multi-selection list boxes).
class TListControl {
 public:
  std::vector<TListItem> Items;
  int ItemIndex = -1;
  bool MultiSelect = false;
  // Whether the control stands in a window: a combo box that does not keeps its row when the list chooses its
  // current element.
  bool HasParent = true;

  void Clear();
  int Count() const { return static_cast<int>(Items.size()); }
  // Appends a row; returns its index.
  int AddObject(std::string aText, int aObject);
  // The first row carrying the element number; -1 when none.
  int IndexOfObject(int aObject) const;
  // The element number of a row; 0 out of range.
  int ObjectAt(int aRow) const;
  // Whether the row is selected (or is the chosen row of a single-selection control); false out of range.
  bool Selected(int aRow) const;
  void SetSelected(int aRow, bool aSelected);
  // The text of the chosen row; empty when none.
  std::string SelectedText() const;
};

// The multi-column list: rows of ";"-separated columns shown over a list box or a combo box.
class TListColBox {
 public:
  std::vector<TListItem> Items;
  TListControl* ListBox = nullptr;   // not owned
  TListControl* ComboBox = nullptr;  // not owned
  int NColDef = 0;
  std::array<int, 11> ColWidths{};   // 1..10, pixels
  int NoColTri = 0;
  std::vector<std::string> Titles;
  // Called when the user presses the mouse on the titles (the widget has set NoColTri first).
  std::function<void()> OnMouseDown;

  // Empties the rows and the attached controls.
  void Clear();
  // Column count and titles separated by ";".
  void SetTitres(int aNCol, std::string_view aTitles);
  // Appends a row to the rows and to the attached controls; returns its index. Add: a row without an element.
  int AddObject(std::string aText, int aObject);
  int Add(std::string aText) { return AddObject(std::move(aText), 0); }
  // The rows of the list box, else of the combo box, else 0.
  int RowCount() const;
  // The chosen row of the list box, else of the combo box, else -1.
  int GetItemIndex() const;
  void SetItemIndex(int aIndex);
  // Whether the row of the list box is selected (false without a list box or beyond its rows).
  bool Selected(int aRow) const;
  // The widths after the titles were laid out or a border dragged: aWidths those of the columns shown (at most 10),
  // the last column taking what the others leave of aTotalWidth; ColWidths records them all. True when one of the
  // first widths changed (the rows are then drawn again).
  bool ResizeListBox(const std::vector<int>& aWidths, int aTotalWidth);
  // The title row widened or narrowed from aOldWidth to aNewWidth (its list was): the column before the last takes
  // the difference (never below 0 pixels) and the last keeps its width. False, and logged, when there is no such
  // column.
  bool ResizeStringGridWidth(int aOldWidth, int aNewWidth);
  // The column (from 1) under a point of the title row of height aRowHeight, by ColWidths; 0 at or below the row's
  // last line, on a border between two titles (3 pixels either side, where widths are dragged) or past the last.
  int NoTitreMouseDown(int aX, int aY, int aRowHeight) const;
};

// The colour field closing a list line: "$" and eight hexadecimal digits.
std::string ListLineColorField(uint32_t aColor);
// The background colour of a list line: its last ";" field when it is "$" and eight hexadecimal digits. False,
// colour untouched, when the line has none.
bool ListLineColor(std::string_view aLine, uint32_t& aColor);

// A progress display of a fill besides the bar (label, group box): shown or hidden.
class TProgressGroup : public TTextControl {
 public:
  virtual void SetVisible(bool aVisible) = 0;
  // The background colour, a platform colour value $00BBGGRR (blue in the high byte, red in the low one).
  virtual void SetColor(uint32_t /*aColor*/) {}
};

// The background of the progress group of a database read: blue $B0, green $B0, red $FF.
inline constexpr uint32_t kProgressGroupColor = 0xB0B0FF;

// ---- Kinds ----

// The kinds that have a CSV component database.
const tObjPVTypeSet& CSVDatabaseKinds();
// The component kinds.
const tObjPVTypeSet& ComponentKinds();
// The kinds of the global lists of the workspace (filled once).
const tObjPVTypeSet& DatabaseListKinds();
// The read-only data files that count as original database files (relative to the data root, "\" separated).
const std::vector<std::string_view>& OriginalROFiles();
// Whether the path sub-folder + "\" + name is one of OriginalROFiles (case ignored; "/" and "\" alike).
bool IsOriginalROFile(std::string_view aSubDirAndName);

// The list-file name used for favourites: fListFile with the extension "Fav".
inline constexpr std::string_view kFavoritesExt = "Fav";
// The folder name written as an element's path for CSV database lines.
inline constexpr std::string_view kCSVPath = "[CSV]";

// ---- The list ----

class TListeObjetsPV : public TDirectory {
 public:
  TListeObjetsPV(void* AParent, int ALimit, int ANoObjet, tObjPVType aObjPVType);
  ~TListeObjetsPV() override;

  // Live lists (diagnostics).
  static int LiveCount();

  // ---- Virtual operations of the folder list ----
  bool ExistNomFExceptRO(std::string_view aFilename) const override;
  void UpdateProgressbar(int aCount) override;
  void FreeAll() override;

  // ---- Virtual operations of the database list ----
  // Finds the element of an object's file, or adds the user file of that name; returns its number.
  virtual int AddToList(TObjPV* aObjPV);
  // Finds the element named, or adds the user file of that name (flagged favourite); returns its number (0 when
  // the file is in none of the list's folders).
  virtual int AddFromNomFich(const std::string& aNomFich);
  // Fills an empty list and records the options of this sorting (the specialised lists sort their display).
  virtual void SetListeTriee(int aTriOpt, int aSpecParam);
  // Makes an element current (by number, else by name).
  virtual tErrorRec SetObjetPV(int aSetNoObjet, const std::string& aSetNomObj);
  // Prepares the list for a chooser around the dialog's current object.
  virtual void SetupListe(TObjPV*& bObjPV, uint8_t aOptIN, uint8_t aTriOpt);
  // The display label of an element.
  virtual std::string LabelItem(const std::string& NomFL, const std::string& CommentL);
  // The element selected in the display controls (NoObjet when none is attached).
  virtual int NoObjetListeSelect();
  // The folder text of an element joined with its name ("[CSV]" for database lines).
  virtual std::string FullPath(int Index) const;
  // A new empty object of the list's kind (none when no class is registered).
  virtual std::unique_ptr<TObjPV> CreateObjPV();
  virtual void FreeObjPV(std::unique_ptr<TObjPV>& bObjPV);

  // ---- Hooks of the specialised lists ----
  // Whether a database line is a component line of the kind (the first field's prefix).
  virtual bool IsCSVComponentLine(std::string_view aLine) const;
  // Reads the fields of one database line into the new element and its keys. fields are the line's ";" fields
  // (fields[0] is field 1). The base implements every kind with a database; false drops the line.
  virtual bool ReadCSVLine(TFichDir& aElem, TSortObject& aKeys, const std::vector<std::string_view>& aFields);
  // Reads the keys of file element aNoObj from the full path (the base: TSortObject::ReadFromFile).
  virtual tErrorRec ReadSortKeys(int aNoObj, TSortObject& aKeys, const std::string& aPath);
  // Column count, widths (reference pixels) and titles (";"-separated) of the multi-column display.
  virtual int NColumns() const { return 1; }
  virtual int ColumnWidth(int aCol) const;
  virtual std::string ColumnTitles() const;
  // The display row of an element: ";"-separated columns, optionally closed by the colour field.
  virtual std::string ListLine(int aNoObj);
  // Called by the keys of a project file whose flags name no system kind.
  virtual void NotifyProjectWithoutSystemType() {}

  // ---- Filling ----
  void SetMask();
  void SetListe();
  int SetListeFromCSV();
  int SetListeFromFiles(bool aIsROData);
  int SetListeStandard();
  void FillSortObjects(int& bPosErr, int& bNoObjR);
  // The display without sorting: every element's label into the attached controls. The two counters say, when it
  // fails, at which step and on which element (the list's own fill hands them to its failure report).
  virtual void FillCLBoxWithoutSorting(int& aPosErr, int& lNoObjR);
  void FillCLBoxWithoutSorting() {
    int posErr = 0, noObjR = 0;
    FillCLBoxWithoutSorting(posErr, noObjR);
  }
  void CopyInst(const TListeObjetsPV* aListeObjetsPV);

  // Progress display of a fill.
  void SetProgressbar(TProgressBarControl* aProgressBar, TProgressGroup* aProgressGroupB,
                      TProgressGroup* aProgressLabel);
  void InitProgressBar();
  void CloseProgressBar();

  // ---- Sorting, favourites, availability ----
  // ---- Display controls ----
  // The attached multi-column list box, or none.
  TListColBox* GetListColBox() const { return fListColBox; }
  // Attaches a multi-column list box the caller keeps (none detaches). A box handed over is freed by
  // FreeAndNilDListColBox.
  void SetListColBox(TListColBox* aValue);
  void SetListColBox(std::unique_ptr<TListColBox> aValue);
  // Detaches the multi-column list box without freeing it.
  void NilListColBox();
  // Frees the multi-column list box handed over to the list and detaches it; a box the dialog keeps as its own
  // member is only detached (the dialog frees it with itself).
  void FreeAndNilDListColBox();
  // Makes aValue the mouse-down handler of the attached multi-column list box; false (and logged) without one.
  bool SetListColBoxOnMouseDown(std::function<void()> aValue);
  // Selects the current element in the attached controls; the index of the selected row (-1: none).
  int SetComboSelection();
  // The first row (from 1) whose text, or sort column, begins with the search text; 0 when none.
  int GetSelItem(const std::string& SearchString) const;
  // The file name of the current element.
  std::string SelItemFileName() const;
  // A plain-text listing of the elements aNoObjDeb .. aNoObjEnd (options: 1 name, 2 maker, 4 model).
  std::string DisplayListe(int aNoObjDeb, int aNoObjEnd, int aOptions) const;

  void SetTriOption(int aNoColTri, int SpecParam);
  int NoColTri_FromTriOption() const;
  void ReadFavorites();
  void WriteFavorites();
  // The favourites file: the kind's user folder joined with fListFile, extension "Fav"; empty without list name.
  std::string FavoritesFileName() const;
  int SetFavoritesToSortObjects(bool Clear);
  void SetFavoritesFromListbox();
  void SetFavoritesToListBox();
  void AddToFavorites(int aNoObjPV);
  void ChangeFavorite(int aNoObjPV);
  bool isFavorite(int aNoObj) const;
  TYearMode YearModeFromInitVar() const;
  void YearModeToInitVar() const;
  std::string AvailabilityStr(int aNoObj) const;
  static std::string AvailabilityStr(const TSortObject* aObj);
  // Whether the element passes the availability filter YearMode (favourites, years, Sandia).
  bool IsAvailable(int aNoObj) const;
  void MessageNotAvailable(int aNoObjet, bool ChangeSel);

  // ---- Elements, paths, overriding user files ----
  TSortObject* SortObject(int aNoObj) const;
  std::string ObjectStr(int aNoObj) const;
  std::string GetNomFByFileNo(int FileNo) const;
  std::string GetCheminByFileNo(int FileNo) const;
  // Last-write time of the element's file (days, the platform date-time); 0 when missing.
  double GetLastModificationDate(int aFileNo) const;
  bool isReadCSV(int aNoObj) const;
  bool isOriginalBD(int aNoObj) const;
  std::string GetCheminByFileName(const std::string& FileName) const;
  int NoObjetFich(const std::string& NomFL);
  bool IsROData(const std::string& FileName) const;
  int ExistComment(const std::string& CommentC, const std::string& NomFC) const;
  int NoFichOverride(const std::string& NomF) const;
  bool IsOverridingROData(const std::string& FileName) const;
  bool IsExternalFileNameInRODB(const std::string& FileName) const;
  // Whether a file overrides (or, for an external file, is named like) a read-only database element; needs the
  // global list of the file's kind (see SetGlobalListFinder).
  static bool IsFileOverridingROData(const std::string& FileName, bool IsExternalFile);
  // Judges the user files named like a database element: each one overrides its element (the element is hidden),
  // whether it changes it or only repeats it; after a new database version, a changed one is kept, or sent to the
  // recycle bin and replaced by the database's version, as the user answers. No file is moved or deleted unasked.
  void InvalidateCSV(int aNoObj);
  void RemoveFromList(int aNoObj);
  void DeleteAllFiles();

  // ---- Fields ----
  std::string fCheminRO;
  // Variant lists: the project file whose variants are listed, from its own folder; empty: the preferences' last
  // project, in the projects' folder.
  std::string VariantsProjectFile;
  std::string fListFile;
  TVersion fCSVBDVersion;
  bool fRAZListe = true;
  int fNoObjetIN = 0;
  int fNObjStd = 0;
  int fNObjCSV = 0;
  int fNObjRO = 0;
  int fTab = 0;
  TYearMode fYearModeLast = ymAll;
  int fSpecParamLast = 0;
  int fSelOptionLast = 0;
  std::vector<int> fListeNoObj;
  std::unique_ptr<std::vector<std::string>> fListePays;
  TListColBox* fListColBox = nullptr;  // not owned (freed only on request by the display layer)
  void* Parent = nullptr;              // the dialog that shows the list (not owned)
  tObjPVType ObjPVTypeL = pvNone;
  bool MessVide = true;
  bool NewObjIN = false;
  bool NewObjC = false;
  bool StdObjC = false;
  int SetUpMode = 0;
  bool IsSorted = false;
  bool HasFavorites = false;
  uint8_t LabelFich = 40;
  double LastEntryDate = 0;
  int LastEntryNo = 0;
  int NoObjet = 0;
  int NoObjetA = 0;
  int NObjets = 0;
  int NoCommentInit = 0;
  std::unique_ptr<TObjPV> ObjetPVL;
  int TriOption = 0;
  int TriOptionLast = 0;
  TYearMode YearMode = ymAll;
  TChoiceFilter ChoiceFilter = cfAll;
  uint16_t SelOption = 0;
  int AffOptions = 23;
  // Favourites: bare file names (without folder and extension).
  std::unique_ptr<std::vector<std::string>> FavoriteList;
  TListControl* ListBox = nullptr;     // not owned
  TListControl* ComboBox = nullptr;    // not owned
  TListControl* ComboManuf = nullptr;  // not owned
  TListControl* ComboBox2 = nullptr;   // not owned
  TListControl* ComboBox3 = nullptr;   // not owned

 protected:
  // The new element of a CSV line (empty name, 1 January 1980, size the line length, keys of the database).
  std::unique_ptr<TFichDir> NewCSVElement(std::string_view aLine);
  // Inserts an element at number aNo (1 .. Count + 1).
  void InsertElement(int aNo, std::unique_ptr<TFichDir> aElem);
  // Removes the elements aFrom .. Count.
  void TruncateElements(int aFrom);
  // The kind's database file name ("" when none).
  std::string CSVDatabaseFileName() const;
  // A user file the user chose not to keep goes to the workspace's recycle bin and its element is removed (the
  // line it stood for is no longer overridden).
  // Moves a user's copy into the recycle bin, writes aDatabaseObj (when given) in its place and tells the user;
  // false when the copy could not be moved.
  bool DeleteUserDuplicate(int aUserNo, int aDBNo, const std::string& aFolder, const std::string& aName,
                           TObjPV* aDatabaseObj);

 protected:
  // The keys of the standard element from the list's own object (ObjetPVL); the site list takes the site's name
  // and country.
  virtual void SetStandardKeysFromObject(TSortObject& /*aKeys*/) {}

 private:
  std::unique_ptr<TListColBox> fOwnedListColBox;
  // New keys for the element an addition found (of kind aKind, the user's, a favourite when asked), read from its
  // file where it was found.
  void GiveAddedElementItsKeys(int aNoObj, tObjPVType aKind, bool aFavorite);
  TProgressGroup* fProgressGroupB = nullptr;
  TProgressGroup* fProgressLabel = nullptr;
};

// The database version stored after the previous fill of a kind's list (settings); zero when none is kept.
TVersion StoredDatabaseVersion(tObjPVType aKind);
void StoreDatabaseVersion(tObjPVType aKind, const TVersion& aVersion);

// The difference of a user file to a database element: 0 when equal, else a mask of differences. Installed per
// kind by the component layers (a kind without comparison counts as different: 1).
using TObjPVComparer = uint32_t (*)(const TObjPV& aUser, const TObjPV& aDatabase);
void SetObjPVComparer(tObjPVType aKind, TObjPVComparer aComparer);
// The comparer installed for a kind; none when its layer installed none.
TObjPVComparer ObjPVComparerOf(tObjPVType aKind);

// The global list of a kind, for IsFileOverridingROData: installed by the layer that owns the global lists.
using TGlobalListFinder = TListeObjetsPV* (*)(tObjPVType aKind);
void SetGlobalListFinder(TGlobalListFinder aFinder);

}  // namespace tarvik
