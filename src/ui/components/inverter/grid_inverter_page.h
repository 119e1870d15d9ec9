#pragma once
// One page (tab) of the grid inverter dialog, a component page (components/common/component_pages.h) whose controls
// are named as the dialog names them ("VMPPMinEdit", "PNomACEdit" ...). The page list is in grid_inverter_pages.cpp.
#include <QString>
#include <QWidget>

#include "ui/components/common/component_pages.h"

namespace tarvik {
class TGridInverter;
}

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

namespace tarvik::ui {

class TGridInverterForm;

class TGridInverterPage : public TComponentPage {
 public:
  // aName: the page's object name ("MainParamTab", "EfficiencyTab", "AddParamTab", "POutParamsTab", "SizesTab",
  // "CommercialTab").
  TGridInverterPage(TGridInverterForm& aForm, const QString& aName);

  TGridInverterForm& Form;
  TGridInverter& Inverter() const;

  // A control of the page by its object name (null when there is none).
  QLineEdit* Edit(const char* aObjectName) const;
  QCheckBox* Box(const char* aObjectName) const;
  QRadioButton* Radio(const char* aObjectName) const;
  QLabel* Label(const char* aObjectName) const;

 protected:
  // The page's first row: its "Description" label aDescrName and the bold label aCommentName that names the
  // inverter (ShowTitle writes it).
  void AddTitleRow(QVBoxLayout* aLayout, const char* aDescrName, const char* aCommentName);
  void ShowTitle();

 private:
  QLabel* fTitle = nullptr;
};

}  // namespace tarvik::ui
