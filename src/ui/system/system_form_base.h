#pragma once
// What the stand-alone and the pumping system dialogs are both built of: the variant's system, array and sub-array
// they edit, the array and the system Cancel gives back whole and OK compares with, their help buttons, the
// default boxes of their counts, their tinted boxes and warning labels, a component's row (maker, product and
// Open), the sub-array's sizing choice, the rows of the modules' and the batteries' counts with their bindings,
// the button row with "System overview", and the component dialogs that Open runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "base/objects/obj_pv.h"
#include "ui/framework/form_anc.h"
#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvik {
class TMainArray;
class TSubArray;
class TSysteme;
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

class TGridComponentChoice;
class TPlotForm;

// A component's row: the maker filter, the products of the shared list, an availability filter (modules only)
// and the button that opens the component's own dialog.
struct TComponentRow {
  QComboBox* Manuf = nullptr;
  QComboBox* Product = nullptr;
  QComboBox* Avail = nullptr;
  QPushButton* Open = nullptr;
};

class TSystemDialogBase : public TFormAnc {
 public:
  // The dialog on the variant's system and array, working on its selected sub-array.
  TSystemDialogBase(QWidget* aParent, const QString& aName, TVCalcul& bVariant);
  ~TSystemDialogBase() override;

  // The component dialogs, their modal result (13, 14: saved); unset: the component's own dialog (each dialog
  // sets its kinds' dialogs).
  std::function<int(TObjPV& aComponent)> OpenComponent;
  // The shared plot window run over the dialog, its modal result; unset: the window's own modal run.
  std::function<int(TPlotForm& aWindow)> RunPlotWindow;

  // After OK: what the variant saves of the array or the system is no longer what it held before opening (an OK
  // that changed nothing gives both back, and leaves the project unmodified).
  bool Changed() const { return fChanged; }

  TGridComponentChoice* BatteryChoice() const { return fBatteries.get(); }
  TGridComponentChoice* ControllerChoice() const { return fControllers.get(); }
  TGridComponentChoice* ModuleChoice() const { return fModules.get(); }
  QLabel* ArrayWarning() const { return fArrayWarning; }

 protected:
  // Every binding is a field of the array or the system, which come back whole: nothing else to give back.
  void RevertModel() override {}
  // The array given back holds new sub-arrays: the one the dialog showed is gone.
  void ModelGivenBack() override;
  // The dialog's refresh cycle, which "System overview" runs before it shows the summary.
  virtual void Refresh() = 0;

  QPushButton* AddHelpButton(QGridLayout* aGrid, int aRow, int aCol, const char* aName, int aTopic);
  // The "Automatic" box of a count, ticked while the count equals its default.
  QCheckBox* AddDefaultBox(QGridLayout* aGrid, int aRow, int aCol, const char* aName);
  // A group box on a background of its own (aColour: "#RRGGBB").
  QGroupBox* NewTintedBox(QWidget* aParent, const char* aName, const char* aColour, const TTextKey& aCaption);
  QLabel* AddWarningLabel(QBoxLayout* aLayout, QWidget* aParent, const char* aName);
  // A check's text on a warning label, in the colour of its severity, hidden when there is nothing to say.
  static void ShowCheck(QLabel* aLabel, const QString& aText, const tErrorRec& aCheck, const char* aBackground);
  // Maker and product combos from column aCol of row aRow, the Open button after them; an availability combo
  // under the maker when aAvailName is given.
  TComponentRow AddComponentRow(QGridLayout* aGrid, int aRow, const char* aManufName, const char* aProductName,
                                const char* aOpenName, const char* aAvailName = nullptr);
  // "Sort the batteries by" voltage, capacity or maker (the battery list's sort options 1, 2, 3, the buttons' ids),
  // from column aCol of row aRow to the grid's fifth column.
  QButtonGroup* AddBatterySortRow(QGridLayout* aGrid, int aRow, int aCol, QWidget* aParent);
  // The shared battery list as both dialogs open it: the batteries of aTechno of every year, sorted by voltage, new
  // objects kept, the system's own battery (aSystemFile) always listed and none selected when it names none.
  static void SetBatteryListUp(TGridComponentChoice& bChoice, TBattMainTechno aTechno, const std::string& aSystemFile);
  // OK, Cancel, Help and "System overview", which reads the controls back, refreshes and shows the summary.
  void AddSystemButtons(QBoxLayout* aLayout);
  // The component's dialog on aComponent; saved (13, 14): the file name it was saved under, the owner flagged.
  int OpenInItsDialog(TObjPV& aComponent, std::string& bFileName, TObjPV& aOwner);
  // The product of row aRow of aChoice's list, when it is a T, loaded into bSlot with aParent as its parent and
  // bFileName its file's name; the list's number of it (bNo), or nullptr when the row holds none of the kind.
  template <class T>
  T* TakeProduct(TGridComponentChoice& aChoice, int aRow, std::unique_ptr<TObjPV>& bSlot, TObjPV& aParent,
                 std::string& bFileName, int& bNo) {
    std::unique_ptr<TObjPV> chosen;
    bNo = LoadProduct(aChoice, aRow, chosen);
    auto* product = dynamic_cast<T*>(chosen.get());
    if (product == nullptr) return nullptr;
    chosen.release();
    bSlot.reset(product);
    product->SetParentObj(&aParent);
    bFileName = product->NomF.empty() ? ProductFileName(aChoice, bNo) : product->NomF;
    return product;
  }
  // A component the variant names (aFile) that its list does not hold: said once per file, aWhat its kind's
  // text key ("TheBattery").
  void TellIfNotListed(TGridComponentChoice* aChoice, const std::string& aFile, const char* aWhat);

  // Cancel gives back the array and the system whole, as they were before opening prepared them (the system made
  // of the dialog's kind, its components read); the component dialogs opened from here edit the variant's objects.
  void KeepArrayAndSystemWhole();
  // The array and the system once opening has prepared them, what OK compares with: opening alone (the components
  // read, the pre-sizing's suggestions) edits nothing of the user's.
  void KeepPrepared();
  // Against the array and the system as opening prepared them, the components they hold included.
  bool ChangedSincePrepared() const;
  // The bits in which the array and the system differ from them (IsEqual of each, or-ed; 0 when alike), and the
  // array as the dialog opened on it (null without a copy): the developer's note of a change.
  uint32_t DifferenceSincePrepared() const;
  const TMainArray* ArrayAtOpen() const;
  // OK on a dialog the user changed nothing in: what the variant saves of the array and the system, and what their
  // components save, is what opening prepared, so the array and the system are given back as they were before it
  // opened (the components read, the pre-sizing's suggestions and its sizing choices are the dialog's own, made
  // again at each opening). True when given back; otherwise Changed() holds from then on.
  bool GiveBackWhenUntouched();

  // The sub-array's sizing choice: by the planned power, by the available area, or none. The three buttons are made
  // before the rows they stand beside (their place in the tab order), then placed beside the planned power's row
  // aRow and the area's row under it, "no sizing" and Resize in the row after; they are one choice, whose
  // bindings hold two buttons ("no sizing" clears both bits).
  void NewSizingButtons(QWidget* aParent);
  void PlaceSizingButtons(QGridLayout* aGrid, int aRow);
  // The planned power (kWp) and the available area (m²), each clipped to its limits, and the two buttons' bits.
  void BindSizing(int aPlannedId, int aAreaId, int aPlannedRadioId, int aAreaRadioId);
  // The modules in series and the strings, in rows aRow and aRow + 1 with their default boxes (edits aWidth digits
  // wide), and their bindings up to aSerieMax and aStringsMax.
  void AddModuleCountRows(QGridLayout* aGrid, int aRow, int aWidth);
  void BindModuleCounts(int aSerieId, int aSerieMax, int aStringsId, int aStringsMax);
  // The batteries in series and in parallel, likewise; an emptied count in parallel is a wrong one, not the former
  // value kept unseen.
  void AddBatteryCountRows(QGridLayout* aGrid, int aRow, int aWidth);
  void BindBatteryCounts(int aSerieId, int aParallId, int aNCar, int16_t aSerieMax, int16_t aParallMax);
  // Up-down arrows (a column named aName) beside the bound edit of aBinding, stepping it by aIncr. The arrows step
  // within the binding's own limits: where an arrows' range wider or narrower than the edit's were kept, the
  // arrows would offer counts the edit refuses, or stop short of counts it takes. The count rows above get theirs
  // with their bindings ("NModSerieUpDown", "NModParallUpDown", "NBattSerieUpDown", "NBattParallUpDown").
  void AttachUpDown(TTransferControlEdit* aBinding, const char* aName, double aIncr = 1);
  // The counts' default boxes ticked while each count equals its default (the ids those the bindings were given).
  void ShowModuleCountDefaults(int aNModSerie, int aNStringCh);
  void ShowBatteryCountDefaults(int aNBattSerie, int aNBattParall);

  TVCalcul& fVariant;
  TSysteme& fSys;
  TMainArray& fArray;
  // The selected sub-array; null once Cancel has given the array back.
  TSubArray* fSub = nullptr;
  std::unique_ptr<TGridComponentChoice> fModules, fControllers, fBatteries;

  QLineEdit* fPlanned = nullptr;
  QLineEdit* fArea = nullptr;
  QRadioButton* fPlannedRadio = nullptr;
  QRadioButton* fAreaRadio = nullptr;
  QRadioButton* fNoSizingRadio = nullptr;
  QPushButton* fResize = nullptr;
  TComponentRow fModuleRow;
  QLineEdit* fNModSerie = nullptr;
  QLineEdit* fNStrings = nullptr;
  QCheckBox* fModSerieDefault = nullptr;
  QCheckBox* fStringsDefault = nullptr;
  TComponentRow fControllerRow;
  QCheckBox* fUniversal = nullptr;
  QLabel* fController = nullptr;
  QLineEdit* fNController = nullptr;
  QLabel* fArrayFigures = nullptr;
  QLabel* fArrayWarning = nullptr;
  TComponentRow fBatteryRow;
  QLineEdit* fNBattSerie = nullptr;
  QLineEdit* fNBattParall = nullptr;
  QCheckBox* fBattSerieDefault = nullptr;
  QCheckBox* fBattParallDefault = nullptr;

 private:
  // The row's product loaded (its list number, 0 for none) and the file name the list gives it.
  static int LoadProduct(TGridComponentChoice& aChoice, int aRow, std::unique_ptr<TObjPV>& bObject);
  static std::string ProductFileName(TGridComponentChoice& aChoice, int aNo);
  // A component the array or the system holds saves otherwise than opening prepared it (edited in its dialog).
  bool ComponentsChangedSincePrepared() const;
  std::set<std::string> fToldNotListed;
  std::unique_ptr<TMainArray> fArrayPrepared;
  std::unique_ptr<TSysteme> fSysPrepared;
  const TWholeCopy<TMainArray>* fArrayCopy = nullptr;
  const TWholeCopy<TSysteme>* fSysCopy = nullptr;
  int fModSerieId = 0, fStringsId = 0, fBattSerieId = 0, fBattParallId = 0;
  bool fChanged = false;
};

}  // namespace tarvik::ui
