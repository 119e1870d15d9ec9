#pragma once
// One page (tab) of the grid inverter dialog. A page builds its widgets in its constructor (the object name of every
// control as the dialog names it: "VMPPMinEdit", "PNomACEdit" ...), registers its bindings in DefVar (once, when the
// dialog opens), shows the inverter in StoreVar (while it is the page in front, at every refresh of the dialog) and
// sets its texts in SetTextLanguage. The page list is in grid_inverter_pages.cpp.
#include <QString>
#include <QWidget>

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
class TTransferController;

class TGridInverterPage : public QWidget {
 public:
  // aName: the page's object name ("MainParamTab", "EfficiencyTab", "AddParamTab", "POutParamsTab", "SizesTab",
  // "CommercialTab").
  TGridInverterPage(TGridInverterForm& aForm, const QString& aName);

  TGridInverterForm& Form;
  TGridInverter& Inverter() const;
  TTransferController& Controller() const;

  virtual QString Caption() const = 0;
  virtual void DefVar() {}
  virtual void StoreVar() {}
  virtual void SetTextLanguage() {}
  // After a value the user changed, before the refresh.
  virtual void OnVariableChanged() {}
  // The page has just become the one in front (before the dialog's refresh).
  virtual void OnEnter() {}
  // The dialog's inverter was replaced by a pasted one (before the dialog's refresh).
  virtual void AfterPaste() {}
  // The help topic F1 opens on this page.
  virtual int HelpTopic() const { return 0; }
  bool IsActive() const;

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
