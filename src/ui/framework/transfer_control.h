#pragma once
// The binding of one control to one value of the model. To store is to write the value into its control (without
// firing the control's signals); to restore is to read the control back into the value, with validation, and only
// while the control is showing. A binding reaches its value through a getter and a setter, so that the model's own
// setters (which keep dependent values right) are the ones that write.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <QString>

#include "ui/framework/value_text.h"
#include "util/text/date_type.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QDateTimeEdit;
class QSlider;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace tarvik::ui {

template <typename T>
using TGetter = std::function<T()>;
template <typename T>
using TSetter = std::function<void(T)>;

// Options of a binding, one bit each.
enum TTransferControlOption : uint16_t {
  tcoNAValue = 1u << 7,            // -9999 shown as "N/A"; a typed "N/A" gives -9999
  tcoNoEmpty = 1u << 8,            // an empty text is invalid
  tcoHighlightRequired = 1u << 9,  // an invalid or missing entry is shown in the error colours
  tcoNoNilObject = 1u << 10,       // a list's item for "nothing" is no choice: reading it takes the next real one
};
using TTransferControlOptions = uint16_t;

// A value of the model as a binding remembers it: nothing yet, a flag, a whole number, a real, a text or a date.
using TTransferMemValue = std::variant<std::monostate, bool, long long, double, std::string, TDate>;

class TTransferControl {
 public:
  TTransferControl(int aID, QWidget* aControl) : fID(aID), fControl(aControl) {}
  virtual ~TTransferControl() = default;
  TTransferControl(const TTransferControl&) = delete;
  TTransferControl& operator=(const TTransferControl&) = delete;

  int ID() const { return fID; }
  QWidget* Control() const { return fControl; }
  // Gives the binding another control of the same class (the kind reads it as it read the first); false, and the
  // binding unchanged, for a null control or one of another class.
  virtual bool SetControl(QWidget* aControl);
  bool Showing() const;
  // Whether the last restore wrote the value.
  bool Changed() const { return fChanged; }
  // The message of the last refused entry.
  const std::string& Message() const { return fMessage; }

  virtual void StoreVariable() = 0;
  // Reads the control back when it is showing; false when it holds an invalid entry (the value is untouched).
  virtual bool RestoreVariable() = 0;
  // Whether the control's entry would be accepted, without writing anything (also for a hidden control).
  virtual bool CheckEntry() { return true; }

  // The bindings whose controls take the focus on the arrow keys pressed in this one (a grid of edits); 0: none,
  // the key then acts in the control as usual.
  int ArrLeftID = 0, ArrUpID = 0, ArrRightID = 0, ArrDownID = 0;

  // A check box ticked while the value is its default (given through the controller's SetDefault, which makes a
  // click on the box give the default back).
  QCheckBox* DefaultCtrl() const { return fDefaultCtrl; }
  double DefaultVal() const { return fDefaultVal; }
  void SetDefault(QCheckBox* aBox, double aValue) {
    fDefaultCtrl = aBox;
    fDefaultVal = aValue;
  }
  // Writes the default value into the variable; a kind without a default leaves it alone.
  virtual void RestoreDefault() {}

  // ---- The value remembered (to tell later whether the user changed it, or to give it back) ----
  // Remembers the variable's current value.
  void StoreValue();
  // Writes the remembered value back into the variable; nothing when none was remembered.
  void RestoreValue();
  // Whether the variable now differs from the remembered value by more than the tolerance (flags, texts and dates:
  // any difference). False while nothing is remembered: no change can be told then.
  bool ModifValue() const;
  TTransferControl* SetTolerance(double aVal) {
    fModifTolerance = aVal;
    return this;
  }
  double Tolerance() const { return fModifTolerance; }
  bool HasStoredValue() const { return !std::holds_alternative<std::monostate>(fMem); }

 protected:
  // The variable's current value in the form the kind remembers it, and its writing back; a kind without a
  // variable answers nothing and writes nothing.
  virtual TTransferMemValue ReadMemValue() const { return {}; }
  virtual void WriteMemValue(const TTransferMemValue&) {}

  // Ticks the default box, without its click, exactly when aValue lies within aTolerance of the default.
  void ShowDefault(double aValue, double aTolerance) const;

  QCheckBox* fDefaultCtrl = nullptr;
  double fDefaultVal = 0.0;
  int fID;
  QWidget* fControl;
  bool fChanged = false;
  std::string fMessage;
  double fModifTolerance = 0.0;
  TTransferMemValue fMem;
};

// A number in an edit, with its format (decimals, multiplier, limits, "N/A").
class TTransferControlEdit : public TTransferControl {
 public:
  TTransferControlEdit(int aID, QLineEdit* aEdit, const TValueFormat& aFormat, TGetter<double> aGetter,
                       TSetter<double> aSetter);
  QLineEdit* Edit() const;
  const TValueFormat& Format() const { return fFormat; }
  void StoreVariable() override;
  bool RestoreVariable() override;
  bool CheckEntry() override;
  // Up and down buttons beside the edit step its number by aIncr (within the limits).
  void SetUpDown(QAbstractButton* aUp, QAbstractButton* aDown, double aIncr);
  QAbstractButton* UpButton() const { return fUp; }
  QAbstractButton* DownButton() const { return fDown; }
  // Steps the edit's text by aSteps increments, without reading it back.
  void Step(int aSteps);
  void RestoreDefault() override;


 protected:
  TTransferMemValue ReadMemValue() const override;
  void WriteMemValue(const TTransferMemValue& aValue) override;

 private:
  TValueFormat fFormat;
  TGetter<double> fGetter;
  TSetter<double> fSetter;
  QAbstractButton* fUp = nullptr;
  QAbstractButton* fDown = nullptr;
  double fIncr = 1.0;
};

// A text in an edit.
class TTransferControlEditString : public TTransferControl {
 public:
  TTransferControlEditString(int aID, QLineEdit* aEdit, int aNCar, TGetter<std::string> aGetter,
                             TSetter<std::string> aSetter, TTransferControlOptions aOptions);
  // The text is a file name with the extension aExt.
  void SetFileExt(const std::string& aExt) {
    fFileExt = aExt;
    fIsFileName = true;
  }
  bool IsFileName() const { return fIsFileName; }
  const std::string& FileExt() const { return fFileExt; }
  void StoreVariable() override;
  bool RestoreVariable() override;
  bool CheckEntry() override;


 protected:
  TTransferMemValue ReadMemValue() const override;
  void WriteMemValue(const TTransferMemValue& aValue) override;

 private:
  int fNCar;
  TGetter<std::string> fGetter;
  TSetter<std::string> fSetter;
  TTransferControlOptions fOptions;
  std::string fFileExt;
  bool fIsFileName = false;
};

class TTransferControlCheckBox : public TTransferControl {
 public:
  TTransferControlCheckBox(int aID, QCheckBox* aBox, TGetter<bool> aGetter, TSetter<bool> aSetter);
  void StoreVariable() override;
  bool RestoreVariable() override;
  // True for a default of 1e-9 or more in size.
  void RestoreDefault() override;


 protected:
  TTransferMemValue ReadMemValue() const override;
  void WriteMemValue(const TTransferMemValue& aValue) override;

 private:
  TGetter<bool> fGetter;
  TSetter<bool> fSetter;
};

// A value chosen in a combo box: each item's data holds the value it stands for. A combo box without a choice
// writes nothing and is invalid.
class TTransferControlComboBox : public TTransferControl {
 public:
  TTransferControlComboBox(int aID, QComboBox* aCombo, TGetter<int> aGetter, TSetter<int> aSetter);
  void StoreVariable() override;
  bool RestoreVariable() override;
  bool CheckEntry() override;


 protected:
  TTransferMemValue ReadMemValue() const override;
  void WriteMemValue(const TTransferMemValue& aValue) override;

 private:
  TGetter<int> fGetter;
  TSetter<int> fSetter;
};

// A label that only shows a value: its restore writes nothing and is always valid.
class TTransferControlLabel : public TTransferControl {
 public:
  TTransferControlLabel(int aID, QLabel* aLabel, TGetter<std::string> aGetter);
  void StoreVariable() override;
  bool RestoreVariable() override;


 protected:
  TTransferMemValue ReadMemValue() const override;

 private:
  TGetter<std::string> fGetter;
};

// One choice among radio buttons: the button group's ids are the values they stand for. No button checked writes
// nothing and is invalid (a model value that no button stands for shows none checked).
class TTransferControlRadioGroup : public TTransferControl {
 public:
  // aFrame: the widget around the buttons (what is shown, focused and looked up).
  TTransferControlRadioGroup(int aID, QWidget* aFrame, QButtonGroup* aGroup, TGetter<int> aGetter, TSetter<int> aSetter);
  QButtonGroup* Group() const { return fGroup; }
  void StoreVariable() override;
  bool RestoreVariable() override;
  bool CheckEntry() override;


 protected:
  TTransferMemValue ReadMemValue() const override;
  void WriteMemValue(const TTransferMemValue& aValue) override;

 private:
  QButtonGroup* fGroup;
  TGetter<int> fGetter;
  TSetter<int> fSetter;
};

// A whole number on a slider (track bar), within the slider's range.
class TTransferControlTrackBar : public TTransferControl {
 public:
  TTransferControlTrackBar(int aID, QSlider* aSlider, TGetter<int> aGetter, TSetter<int> aSetter);
  void StoreVariable() override;
  bool RestoreVariable() override;


 protected:
  TTransferMemValue ReadMemValue() const override;
  void WriteMemValue(const TTransferMemValue& aValue) override;

 private:
  TGetter<int> fGetter;
  TSetter<int> fSetter;
};

// A date and time of the model in a date-time picker: the hour, minute and second are kept with the day.
class TTransferControlDateTime : public TTransferControl {
 public:
  TTransferControlDateTime(int aID, QDateTimeEdit* aEdit, TGetter<TDate> aGetter, TSetter<TDate> aSetter);
  void StoreVariable() override;
  bool RestoreVariable() override;


 protected:
  TTransferMemValue ReadMemValue() const override;
  void WriteMemValue(const TTransferMemValue& aValue) override;

 private:
  TGetter<TDate> fGetter;
  TSetter<TDate> fSetter;
};

}  // namespace tarvik::ui
