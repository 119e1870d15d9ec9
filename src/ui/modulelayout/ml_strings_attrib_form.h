#pragma once
// The automatic attribution of modules to strings, a free window beside the module layout editor: how a string
// runs inside a table and from table to table, and the buttons that distribute the free modules or clear the
// attributions of the selection, the orientation shown or the whole layout. Every choice goes into the settings
// at once and every button acts on the layout at once; there is no OK.
#include <array>
#include <functional>

#include <QPoint>

#include "ui/framework/form_anc.h"
#include "ui/modulelayout/ml_attrib_rules.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tarvik {
class TModuleLayout;
class TStringsAttrib;
}  // namespace tarvik

namespace tarvik::ui {

class TMLStringsAttribForm : public TFormAnc {
 public:
  TMLStringsAttribForm(QWidget* aParent, TModuleLayout& bLayout, TStringsAttrib& bSettings, QPoint aAt);

  void StoreVariables();
  // After every distribution or clearing (the editor refreshes itself).
  std::function<void()> OnChanged;

  const TStringsAttrib& Settings() const { return fSettings; }
  // For tests and the screenshot.
  QRadioButton* ModuleRowsButton(int aRows) const { return fModRows[static_cast<size_t>(aRows) - 1]; }
  QRadioButton* ModulesModeButton(tFillingMode aMode) const { return fModMode[static_cast<size_t>(aMode)]; }
  QRadioButton* ModulesOriginButton(tFillingOrigin aOrigin) const { return fModOrigin[static_cast<size_t>(aOrigin) - 1]; }
  QRadioButton* ModulesVerticalButton() const { return fModOrient[1]; }
  QRadioButton* RowPerMPPTButton() const { return fTabRows[5]; }
  QGroupBox* TablesGroup() const { return fTablesGroup; }
  QPushButton* DistributeAllButton() const { return fDistribute[2]; }
  QPushButton* DistributeOrientButton() const { return fDistribute[1]; }
  QPushButton* ClearAllButton() const { return fClear[3]; }
  QPushButton* ClearOrientButton() const { return fClear[2]; }
  QPushButton* ClearSelectedInputsButton() const { return fClear[0]; }

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  // Each choice is the settings' at once: closing the window keeps them.
  void RevertModel() override {}

 private:
  void BuildWindow();
  void BindFields();
  void OnClickDistributeBtn(tSelectMode aMode);
  void OnClickClearBtn(tSelectMode aMode);
  // The window's help button: the attribution has no help page of its own yet.
  void OnClickHelpAttrib() {}

  TModuleLayout& fLayout;
  TStringsAttrib& fSettings;
  QGroupBox* fWithinGroup = nullptr;
  QGroupBox* fModRowsGroup = nullptr;
  QGroupBox* fModOrientGroup = nullptr;
  QGroupBox* fModOriginGroup = nullptr;
  QGroupBox* fModModeGroup = nullptr;
  QGroupBox* fTablesGroup = nullptr;
  QGroupBox* fTabRowsGroup = nullptr;
  QGroupBox* fTabOrientGroup = nullptr;
  QGroupBox* fTabOriginGroup = nullptr;
  QGroupBox* fTabModeGroup = nullptr;
  std::array<QRadioButton*, 6> fModRows{};
  std::array<QRadioButton*, 2> fModOrient{};
  std::array<QRadioButton*, 4> fModOrigin{};
  std::array<QRadioButton*, 3> fModMode{};
  std::array<QRadioButton*, 6> fTabRows{};
  std::array<QRadioButton*, 2> fTabOrient{};
  std::array<QRadioButton*, 4> fTabOrigin{};
  std::array<QRadioButton*, 2> fTabMode{};
  std::array<QPushButton*, 3> fDistribute{};
  std::array<QPushButton*, 4> fClear{};
  QLabel* fInfo = nullptr;
};

}  // namespace tarvik::ui
