#pragma once
// The grid inverter dialog ("Grid Inverter Definitions"): the caller's inverter edited in place by its pages, a copy
// taken at opening. Every edit ends in the central refresh, which shows the page in front and the inverter's check
// in the main page's warning group.
// OK (option bit 0; editing): when the inverter or its prices changed, the inverter is saved through the component
// save dialog (13 under its own name, 14 under a new one, the inverter then added to the list of stored inverters);
// the save dialog's Cancel keeps this dialog open with the edits. With option bit 4 the user is first asked whether
// to save at all (No closes with 1, the edits kept in memory). OK without any change closes with 1. An entry that
// does not read back keeps the dialog open, focused and saying why. Cancel, Close (view mode), Escape and the close
// box give the inverter its state at opening, its prices and the program's currency too (2): a Cancel that left
// the sellers' prices added or removed in the dialog in the program's price list would keep half the edits it
// cancels.
//
// Adding a page: derive it from TGridInverterPage (grid_inverter_page.h), give it its tab's object name and add one
// line in CreateGridInverterPages (grid_inverter_pages.cpp).
#include <functional>
#include <memory>
#include <vector>

#include "ui/components/common/component_form.h"
#include "ui/components/common/component_pages.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace tarvik {
class TGridInverter;
class TProfile;
class TPrint;
class IPrintable;
}  // namespace tarvik

namespace tarvik::ui {

class TGridInverterPage;
class TSaveComponentForm;

// Option bits of the dialog.
inline constexpr int kGInverterEdit = 1 << 0;
inline constexpr int kGInverterOpenCommercial = 1 << 3;
inline constexpr int kGInverterAskSave = 1 << 4;

class TGridInverterForm : public TComponentDialog<TGridInverterForm> {
 public:
  explicit TGridInverterForm(QWidget* aParent);
  ~TGridInverterForm() override;

  // Run(aParent, aInverter, aOption) and Execute(aInverter, aOption) answer 13, 14, 1 or 2 (see the header).
  // Prepare is Execute up to its loop (tests, pictures): the inverter and the options taken, the buttons set.
  void Prepare(TGridInverter& aInverter, int aOption);

  // ---- What the pages read and change ----
  TGridInverter& Inverter() const { return *GInverter; }
  TGridInverter* GInverter = nullptr;
  // The single efficiency profile and the efficiencies at opening (kept on OK with three input voltages).
  std::unique_ptr<TProfile> ProfilPIOIN;
  double EfficMaxIN = 0, EfficEuroIN = 0;
  int Option = 0;
  // The control whose edit caused the current refresh is named aObjectName.

  QTabWidget* PageControl() const { return fPages; }
  const std::vector<TGridInverterPage*>& Pages() const { return fPageList; }
  TGridInverterPage* PageByName(const QString& aObjectName) const;
  template <class T>
  T* FindPage() const {
    return ComponentPageOfKind<T>(fPageList);
  }
  TGridInverterPage* ActivePage() const;
  void SetActivePage(TGridInverterPage* aPage);

  // The clipboard holds an inverter line the dialog did not write itself (as of the last refresh).
  bool PasteOffered() const { return fPasteOffered; }

  // The central refresh: the page in front shown, the dialog's buttons.
  void StoreVariables() override;

  // ---- Hooks ----
  // The inverter saved: (changed, prices changed) -> 1, 2, 3, 13, 14. Unset: the component save dialog.
  std::function<int(TGridInverterForm& aForm, bool aChanged, bool aPricesChanged)> RunSave;
  // Given the component save dialog shown without its own loop (tests), when RunSave is unset.
  std::function<void(TSaveComponentForm&)> WhileSaveOpen;
  // Print, instead of the inverter's data sheet in the report preview (tests).
  std::function<void(TGridInverterForm&)> OnPrint;

  // ---- Data exchange (grid_inverter_exchange.cpp) ----
  // "Export to table": the inverter as one database line on the clipboard.
  void OnClickExport();
  // "Paste from Table": an inverter line read from the clipboard, with its checks and questions.
  void OnClickPaste();
  void OnClickPrint();
  void OnClickCheckLinesFromEXCEL();
  // OK: the seller's prices checked first, then the controls read back and the inverter saved (CanClose).
  void accept() override;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  int CanClose() override;
  void OnVariableChanged() override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  void MarkReadOnLeaving();
  void OnChangePageControl();
  void UpdateButtons();

  QTabWidget* fPages = nullptr;
  std::vector<TGridInverterPage*> fPageList;
  QPushButton* fPaste = nullptr;
  QPushButton* fCheckLines = nullptr;
  bool fRefreshing = false;
  bool fPasteOffered = false;
  // The inverter as it was at opening: Cancel gives it back whole, OK compares with it.
  const TWholeCopy<TGridInverter>* fAtOpen = nullptr;
};

// The dialog's pages, in the order of the tabs (grid_inverter_pages.cpp).
void CreateGridInverterPages(TGridInverterForm& aForm, std::vector<TGridInverterPage*>& bPages);
// The print's choices of the inverter's sheet aSheet in bDoc besides its own: the diagram, offered as the input /
// output diagram, the efficiency against the input power (ticked) and the efficiency against the output power.
void AddGridInverterDiagramOptions(TPrint& bDoc, IPrintable& aSheet);

}  // namespace tarvik::ui
