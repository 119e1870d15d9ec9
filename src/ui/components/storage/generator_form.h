#pragma once
// The back-up generator dialog ("BackupGeneratorDef"): the caller's generator edited in place on two pages, Basic
// Data (description, file name, nominal power, fuel use at that power and the efficiency they give, sizes, special
// features) and Commercial data (manufacturer, sellers and prices, currency). Power, fuel use and efficiency are
// coupled, the fuel counted at 10 kWh per litre: typing the power or the fuel use recomputes the efficiency, typing
// the efficiency recomputes the fuel use (the power never follows); a pause in typing applies it as leaving does.
// OK: when the generator or its prices changed, the component save dialog (13 saved under its own name, 14 under a
// new one; its Cancel keeps this dialog open); without any change 1. Cancel, Escape and the close box give back
// the generator as it was at opening, its prices and the program's currency too (2).
#include <functional>
#include <memory>

#include "ui/components/common/component_form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace tarvik {
class TGenerator;
}

namespace tarvik::ui {

class TComponentCommercialBlock;
class TSaveComponentForm;

inline constexpr int kGenCommentId = 100;
inline constexpr int kGenFileId = 101;
inline constexpr int kGenPNomId = 111;
inline constexpr int kGenCFuelId = 112;
inline constexpr int kGenEfficId = 113;
inline constexpr int kGenWidthId = 116;  // to 119: width, depth, height, weight
inline constexpr int kGenHelpTopic = 85;
inline constexpr int kGenHelpPrices = 492;

class TGeneratorForm : public TComponentDialog<TGeneratorForm> {
 public:
  explicit TGeneratorForm(QWidget* aParent);
  ~TGeneratorForm() override;

  // Run(aParent, aGenerator), Execute(aGenerator); Prepare is Execute up to its loop (tests, pictures).
  void Prepare(TGenerator& aGenerator);

  TGenerator* Generatrice = nullptr;
  // The efficiency in percent, shown and typed here; not stored in the generator (-9999 without fuel use).
  double EfficGen = 0;

  void StoreVariables() override;
  void OnClickPrint();

  QTabWidget* PageControl() const { return fPages; }
  QPlainTextEdit* RemarksEdit() const { return fRemarks; }
  TComponentCommercialBlock* CommercialBox() const { return fCommercial; }

  // The generator saved: (changed, prices changed) -> 1, 2, 3, 13, 14. Unset: the component save dialog.
  std::function<int(TGeneratorForm& aForm, bool aChanged, bool aPricesChanged)> RunSave;
  std::function<void(TSaveComponentForm&)> WhileSaveOpen;
  // Print, instead of the report preview (tests).
  std::function<void(TGeneratorForm&)> OnPrint;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  int CanClose() override;
  void OnVariableChanged() override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  QTabWidget* fPages = nullptr;
  QWidget* fBasic = nullptr;
  QWidget* fCommercialTab = nullptr;
  TComponentCommercialBlock* fCommercial = nullptr;
  QLabel* fCommercialTitle = nullptr;
  QPlainTextEdit* fRemarks = nullptr;
  bool fRefreshing = false;
  // The generator as it was at opening: Cancel gives it back whole, OK compares with it.
  const TWholeCopy<TGenerator>* fAtOpen = nullptr;
};

}  // namespace tarvik::ui
