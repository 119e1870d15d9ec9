#pragma once
// The PV module dialog ("Definition of a PV module"): the caller's module edited in place by its pages (Basic data,
// Sizes and technology, Model parameters, Additional data, Commercial data, Graphs), a copy taken at opening.
// Every edit brings the one-diode model up to date at once; a page whose entry is wrong cannot be left.
// OK (option bit 0; editing): when the module or its prices changed, the module is saved through the component save
// dialog (13 saved under its own name, 14 under a new one, the module then added to the list of stored modules);
// the save dialog's Cancel keeps this dialog open with the edits; a write that failed is said there and this dialog
// stays open too. With option bit 4 the user is first asked whether to save at all (No closes with 1, the edits
// kept in memory). OK without any change closes with 1. Cancel, Close (view mode, without bit 0), Escape and the
// close box give the module its state at opening, its prices and the program's currency too (2).
//
// Adding a page: derive it from TPVModulePage (pv_module_page.h), give it its tab's object name, and add one line
// in CreatePVModulePages (pv_module_pages.cpp) at its place in the tab order. A free window following the module
// (the model optimisation view) is opened by OnShowOptimize, which pv_module_pages.cpp sets.
#include <functional>
#include <memory>
#include <vector>

#include "ui/components/common/component_form.h"
#include "ui/components/common/component_pages.h"
#include "ui/components/pvmodule/pv_module_controller.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace tarvik {
class TPVModule;
}

namespace tarvik::ui {

class TPVModulePage;
class TSaveComponentForm;

// Option bits of the dialog.
inline constexpr int kPVModuleEdit = 1 << 0;
inline constexpr int kPVModuleOpenCommercial = 1 << 3;
inline constexpr int kPVModuleAskSave = 1 << 4;

// Help topics of the pages.
inline constexpr int kPVModuleBasicHelp = 414;
inline constexpr int kPVModuleSizeHelp = 406;
inline constexpr int kPVModuleModelHelp = 407;
inline constexpr int kPVModuleAddDataHelp = 408;
inline constexpr int kPVModuleCommercialHelp = 492;
inline constexpr int kPVModuleGraphsHelp = 81;

class TPVModuleForm : public TComponentDialog<TPVModuleForm> {
 public:
  explicit TPVModuleForm(QWidget* aParent);
  ~TPVModuleForm() override;

  // Run(aParent, aModule, aOption) and Execute(aModule, aOption) answer 13, 14, 1 or 2 (see the header). Prepare is
  // Execute up to its loop (tests, pictures): the module and the options taken, the buttons set.
  void Prepare(TPVModule& aModule, int aOption);

  // ---- What the pages read and change ----
  TPVModule& Module() const { return *PVModule; }
  TPVModule* PVModule = nullptr;
  int Option = 0;
  // False for a new module until the Rshunt - Rserie page is first shown or a line is pasted: until then a
  // datasheet edit computes neither the default resistances nor the full model.
  bool ParametersForModelReady = false;
  double RShuntLast = 0, RSerieLast = 0;
  double muIscPC = 0;  // %/°C, kept beside MuISC (mA/°C)
  // The change code the optimisation view leaves as the cause of the refresh it asks for (0: a control).
  int ChangeCode = 0;
  // The control whose edit caused the current refresh, by its name (None for a page change or the opening).
  tPVModuleSender Sender() const;
  // The last model update's resistance limits (the model page binds them).
  TPVModelUpdate LastModelUpdate;

  QTabWidget* PageControl() const { return fPages; }
  const std::vector<TPVModulePage*>& Pages() const { return fPageList; }
  TPVModulePage* PageByName(const QString& aObjectName) const;
  template <class T>
  T* FindPage() const {
    return ComponentPageOfKind<T>(fPageList);
  }
  TPVModulePage* ActivePage() const;
  // The page made current (its tab shown first), as if the user chose it (nothing when it cannot be left).
  void SetActivePage(TPVModulePage* aPage);
  void SetPageShown(TPVModulePage* aPage, bool aShown);
  bool IsPageShown(const TPVModulePage* aPage) const;

  // The central refresh: the model brought up to date, the current page shown, the dialog's buttons and labels.
  void StoreVariables() override;
  // The optimisation view asks the dialog to show its changes (aChangeCode 1 Rshunt, 2 Rserie, 3 recombination,
  // 4 relative efficiencies): the reactions to that change, then the refresh.
  void ChangedByOptimizeView(int aChangeCode);

  // ---- Hooks ----
  // The module saved: (changed, prices changed) -> 1, 2, 3, 13, 14. Unset: the component save dialog.
  std::function<int(TPVModuleForm& aForm, bool aChanged, bool aPricesChanged)> RunSave;
  // Given the component save dialog shown without its own loop (tests), when RunSave is unset.
  std::function<void(TSaveComponentForm&)> WhileSaveOpen;
  // "Show optimization": opens the model optimisation view on the module (set by pv_module_pages.cpp).
  std::function<void(TPVModuleForm&)> OnShowOptimize;
  // Print, instead of the module's data sheet in the report preview (tests).
  std::function<void(TPVModuleForm&)> OnPrint;

  // ---- The buttons below the pages ----
  QPushButton* OptimizeButton() const { return fOptimize; }
  QLabel* ErrModelLabel() const { return fErrModel; }

  // ---- Data exchange ----
  // "Export to table": the module as one database line on the clipboard (the remarks of the sizes page first).
  void OnClickExport();
  // "Paste from Table" (aFromPasteButton) or the model page's developer paste: a module line read from the
  // clipboard, with its checks and questions.
  void OnClickPaste(bool aFromPasteButton);
  void OnClickPrint();
  void OnClickCheckLinesFromEXCEL();

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  int CanClose() override;

 public:
  // OK and Cancel, with the modal result in the log.
  void accept() override;
  void reject() override;

 protected:
  void OnVariableChanged() override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  void OnChangePageControl();
  bool MayLeavePage();
  void UpdateButtons(bool aModelValid);

  QTabWidget* fPages = nullptr;
  std::vector<TPVModulePage*> fPageList;
  int fLastPage = -1;
  QLabel* fErrModel = nullptr;
  QLabel* fErrModel2 = nullptr;
  QPushButton* fOptimize = nullptr;
  QPushButton* fPaste = nullptr;
  QPushButton* fCheckLines = nullptr;
  bool fRefreshing = false;
  // The module as it was at opening: Cancel gives it back whole, OK compares with it.
  const TWholeCopy<TPVModule>* fAtOpen = nullptr;
};

// The dialog's pages, in the order of the tabs (pv_module_pages.cpp).
void CreatePVModulePages(TPVModuleForm& aForm, std::vector<TPVModulePage*>& bPages);

}  // namespace tarvik::ui
