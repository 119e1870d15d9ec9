#pragma once
// The choice of one stored object among a database list (components, sites, addresses, projects...): the list
// (TListeObjetsPV) fills, filters and sorts itself into headless controls that this dialog owns and mirrors in
// its widgets: the rows in columns under their titles, the manufacturer, availability and battery technology
// boxes, the sort keys and the search box. A click on a column title sorts by that column. Favourites are marked
// with a right click on a row, or several at once in the favourites mode (the rows selected when the mode is left
// change their mark). Open, OK and New hand the chosen (or a fresh) object out through the list's ObjetPVL;
// Delete moves a user file into the recycle folder, never erasing it; Export copies the selected objects as text.
//
// The list is not owned: a shared list keeps its filters, sort and favourites from one choice to the next; the
// dialog detaches its controls from the list when it goes.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include "base/databases/database_list.h"
#include "base/objects/obj_pv.h"
#include "ui/framework/form_anc.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QButtonGroup;

namespace tarvik {
class TListeComposants;
}

namespace tarvik::ui {

class TColumnListBox;

// Bits of the return mode (ModeRetour).
inline constexpr int kChoiceReturnsObject = 1 << 0;  // Open and OK load the chosen object, New makes a fresh one
inline constexpr int kChoiceNewBtn = 1 << 1;
inline constexpr int kChoiceOpenBtn = 1 << 2;
inline constexpr int kChoiceOKBtn = 1 << 3;      // OK shown, Close hidden
inline constexpr int kChoiceCancelBtn = 1 << 4;  // Cancel frees the list's object
inline constexpr int kChoiceDeleting = 1 << 5;   // Cancel shown, the title reads as a deletion
inline constexpr int kChoiceDeleteBtn = 1 << 6;
inline constexpr int kChoiceSearch = 1 << 8;            // search box (and the country box of sites)
inline constexpr int kChoiceDeselectClient = 1 << 9;    // clients: a button choosing no client at all

class TChoixObjetPVForm : public TFormAnc {
 public:
  TChoixObjetPVForm(QWidget* aParent, TListeObjetsPV& aList, int aModeRetour, const QString& aTitle = {});
  ~TChoixObjetPVForm() override;

  TListeObjetsPV& List() { return fListeObjPV; }
  int ModeRetour() const { return fModeRetour; }
  bool FavoritesON() const { return fFavoritesON; }
  // A double-click confirms (OK) instead of opening (Open).
  bool OnDblClickClose = false;
  // Asked before a deletion (true: go on); the default asks with a yes/no box.
  std::function<bool(const QString&)> Confirm;
  // Tells the user something (caption, text): what Export copied; the default shows an information box.
  std::function<void(const QString&, const QString&)> Inform;
  // The folder deleted files go to; the workspace's "UserRecycleBin" by default.
  QString RecycleDir;
  QString LastMessage() const { return fMessage; }

  // The rows as the list built them (";"-separated fields, an optional colour field).
  const TListColBox& ColBox() const { return fColBox; }
  // The row of the view that carries element aNoObjet; -1 when none.
  int RowOfObject(int aNoObjet) const;

  QComboBox* ManufComboBox() const { return fManufCombo; }
  QComboBox* AvailComboB() const { return fAvailCombo; }
  QComboBox* MainTechnoComboB() const { return fTechnoCombo; }
  QRadioButton* TriRadioB(int aKey) const;  // 1..3
  // Grid inverters: the grid frequencies listed.
  QCheckBox* F50HzCheckB() const { return fF50HzCheckB; }
  QCheckBox* F60HzCheckB() const { return fF60HzCheckB; }
  QLineEdit* SearchEdit() const { return fSearchEdit; }
  // Sites: the countries and regions whose towns are listed.
  QComboBox* CountryComboB() const { return fCountryCombo; }
  // Addresses: the check box of a bit of the list's SelOption (4, 5, 7: categories; 8 to 12, 14: components).
  QCheckBox* SelOptionCheckB(int aBit) const;
  QPushButton* DeselectClientBtn() const { return fDeselectClientBtn; }
  // Sites: which site is the current one (the information line of the search panel).
  QLabel* InfoLabel() const { return fInfoLabel; }
  // The progress of a database read (sites, PV modules, grid inverters read for the first time).
  QWidget* ProgressCGroupB() const { return fProgressGroup; }
  QLabel* ProgressCLabel() const { return fProgressLabel; }
  QProgressBar* ProgressCbar() const { return fProgressBar; }
  // Projects: the system kind whose projects come first (under their header line), then those of no kind.
  QComboBox* SystemKindComboB() const { return fSystemKindCombo; }
  TColumnListBox* ComponentsLBox() const { return fView; }
  QPushButton* FavoritesBtn() const { return fFavoritesBtn; }
  QPushButton* ExportBtn() const { return fExportBtn; }
  QPushButton* NewBtn() const { return fNewBtn; }
  QPushButton* DeleteBtn() const { return fDeleteBtn; }
  QPushButton* OpenBtn() const { return fOpenBtn; }
  QPushButton* OKBtn() const { return fOKBtn; }
  QPushButton* CancelBtn() const { return fCancelBtn; }
  QPushButton* CloseBtn() const { return fCloseBtn; }
  // The text Export put on the clipboard (one line per object).
  QString ExportText() const { return fExportText; }

 protected:
  void OnExecute() override;
  // Its bindings are how the list is shown (sort key, filters, search), not a model being edited: Cancel leaves
  // them as the user set them.
  void RevertModel() override {}
  int CanClose() override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  TListeComposants* Components() const;
  void BuildWidgets(const QString& aTitle);
  // The widgets shown again from the list's controls (rows, boxes, sort key), then the buttons' states.
  void Refresh();
  void FillRows();
  void FillCombo(QComboBox* aCombo, const TListControl& aModel);
  void UpdateButtons();
  void SelectRow(int aRow);
  void OnRowClicked(int aRow);
  void OnManufacturer(int aIndex);
  void OnAvailability(int aIndex);
  // The sort key, the contact boxes, the technology and the search text bound to the list and the dialog.
  void RegisterBindings(bool aSortKeys, bool aTechno);
  // A bound value the user changed: the list sorted or filtered again.
  void OnBindingChanged();
  void OnTitleClicked(int aNoColTri);
  void OnSearchEdited(const QString& aText);
  void OnCountry(int aIndex);
  void OnDeselectClient();
  void OnSystemKind(int aIndex);
  // The site information line: the current site, whether it is a database town, what OK does on a dashboard.
  QString SiteInfoText() const;
  // The progress group handed to the list for a read of its sources.
  void AttachProgress();
  void SetMultiSelect(bool aOn);
  // The chosen entry loaded into the list's ObjetPVL.
  void LoadChosen();
  void RememberSiteIndexes();
  void StoreSiteCountry();
  void RunSearch();
  void OnRightClick(int aRow);
  void OnFavorites();
  void OnOpen();
  void OnOK();
  void OnNew();
  void OnCancel();
  void OnClose();
  void OnDelete();
  void OnExport();
  bool EntryChosen();

  TListeObjetsPV& fListeObjPV;
  int fModeRetour = 0;
  int fSpecParam = 0;
  int fFreqChoice = 0;  // grid inverters: bit 0 50 Hz, bit 1 60 Hz listed
  bool fFavoritesON = false;
  int fFavoritesIndex = -1;
  std::string fSearchString;
  QString fMessage, fExportText;
  // The headless controls the list fills.
  TListControl fRows, fManuf, fYearMode, fCountry;
  TListColBox fColBox;
  std::unique_ptr<TProgressBarControl> fProgressBarAdapter;
  std::unique_ptr<TProgressGroup> fProgressGroupAdapter, fProgressLabelAdapter;

  QLabel* fTitleLabel = nullptr;
  QLabel* fMainInfoLabel = nullptr;
  QLabel* fDirNameLabel = nullptr;
  QWidget* fSortGroup = nullptr;
  QWidget* fFreqGroup = nullptr;
  QCheckBox* fF50HzCheckB = nullptr;
  QCheckBox* fF60HzCheckB = nullptr;
  QButtonGroup* fSortButtons = nullptr;
  QLabel* fManufLabel = nullptr;
  QComboBox* fManufCombo = nullptr;
  QLabel* fAvailLabel = nullptr;
  QComboBox* fAvailCombo = nullptr;
  QLabel* fTechnoLabel = nullptr;
  QComboBox* fTechnoCombo = nullptr;
  QWidget* fSearchPanel = nullptr;
  QLineEdit* fSearchEdit = nullptr;
  QComboBox* fCountryCombo = nullptr;
  QWidget* fCategoryGroup = nullptr;
  QWidget* fComponentGroup = nullptr;
  std::vector<std::pair<int, QCheckBox*>> fSelOptionBoxes;
  QPushButton* fDeselectClientBtn = nullptr;
  TTransferControl* fSearchBinding = nullptr;
  QLabel* fInfoLabel = nullptr;
  QWidget* fProgressGroup = nullptr;
  QLabel* fProgressLabel = nullptr;
  QProgressBar* fProgressBar = nullptr;
  QLabel* fSystemKindLabel = nullptr;
  QComboBox* fSystemKindCombo = nullptr;
  TColumnListBox* fView = nullptr;
  QPushButton* fFavoritesBtn = nullptr;
  QPushButton* fExportBtn = nullptr;
  QPushButton* fNewBtn = nullptr;
  QPushButton* fDeleteBtn = nullptr;
  QPushButton* fOpenBtn = nullptr;
  QPushButton* fOKBtn = nullptr;
  QPushButton* fCancelBtn = nullptr;
  QPushButton* fCloseBtn = nullptr;
};

// One choice of an object of a kind through its shared list (a list made for this call for the kinds without
// one). On entry bNoObjet names the entry to select first (0: bObjPV's own entry when it is a stored object);
// bObjPV is then released. On return bNoObjet is the chosen entry and bObjPV what the list handed out (the loaded
// object after Open or OK with bit 0, a fresh one after New), owned by the caller. Answers the modal result
// (1 OK, 2 Cancel, 8 Close, 11 Open, 12 New); 2 without a window when no list exists for the kind.
int ChoixObjetPV(QWidget* aOwner, tObjPVType aKind, int aModeRetour, int& bNoObjet, std::unique_ptr<TObjPV>& bObjPV,
                 const QString& aTitle = {}, bool aDblClickClose = false);

// The definition dialog of a kind (the site, module, inverter... dialogs), run by the databases tool on the object
// chosen by Open (aNew false) or made by New (aNew true); it may replace the object. Answers its modal result: 3
// ends the tool. The dialogs register themselves; a kind without one is only browsed.
using TDefinitionDialog = std::function<int(QWidget* aOwner, std::unique_ptr<TObjPV>& bObjPV, bool aNew)>;
void SetDefinitionDialog(tObjPVType aKind, TDefinitionDialog aDialog);
bool HasDefinitionDialog(tObjPVType aKind);

// The databases tool: the choice of an object of a kind and its definition dialog in turn, until the choice ends
// otherwise than by Open or New (or a definition dialog by 3). It starts on the last entry of the kind named in the
// preferences and stores the entry chosen there. After a site's dialog that did not end with OK the choice reopens
// on the same town and country; after OK on the site the preferences name. New and Open are offered only for a
// kind with a definition dialog. Answers the last result: 1, 2, 3 or 8.
int ChoixObjetPV_Tools(QWidget* aOwner, tObjPVType aKind, int aModeRetour, bool aDblClickClose = false);

}  // namespace tarvik::ui
