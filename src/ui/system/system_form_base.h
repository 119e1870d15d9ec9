#pragma once
// What the stand-alone and the pumping system dialogs are both built of: their help buttons, the default boxes of
// their counts, their tinted boxes and warning labels, a component's row (maker, product and Open), the button
// row with "System overview", and the component dialogs that Open runs.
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
class QPushButton;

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
  TSystemDialogBase(QWidget* aParent, const QString& aName);

  // The component dialogs, their modal result (13, 14: saved); unset: the component's own dialog (each dialog
  // sets its kinds' dialogs).
  std::function<int(TObjPV& aComponent)> OpenComponent;
  // The shared plot window run over the dialog, its modal result; unset: the window's own modal run.
  std::function<int(TPlotForm& aWindow)> RunPlotWindow;

 protected:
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

 private:
  // The row's product loaded (its list number, 0 for none) and the file name the list gives it.
  static int LoadProduct(TGridComponentChoice& aChoice, int aRow, std::unique_ptr<TObjPV>& bObject);
  static std::string ProductFileName(TGridComponentChoice& aChoice, int aNo);
  std::set<std::string> fToldNotListed;
};

}  // namespace tarvik::ui
