#pragma once
// The sizes page of one table of a field of tables: its size by whole modules of the variant's array (the
// reference module, its orientation, counts and gaps) or by its sensitive size, the frame around the modules and
// the table's reference point. Its host binds it with its own binding numbers, calls Refresh in its own refresh
// (before it shows the values) and is told of a new reference module.
#include <QString>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/shading/fields/field_form_parts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QWidget;

namespace tarvik {
class TShdTableField;
}

namespace tarvik::ui {

class TFormAnc;

struct TTableSizesIds {
  int ByModules = 121, BySize = 122, ModOrient = 123, NModLength = 125, NModHeight = 126;
  int ModSpacingX = 127, ModSpacingY = 128;
  int Height = 131, Length = 132;
  int Frame[4] = {133, 134, 135, 136};  // left, bottom, right, top
  int Origin = 137;
};

class TTableSizesPage {
 public:
  TTableSizesPage(TFormAnc& aHost, const TTableSizesIds& aIds);
  QWidget* Page() const { return fPage; }
  const TTableSizesIds& Ids() const { return fIds; }

  // The module list of the variant's array (empty outside one) and the bindings on the table.
  void Bind(TShdTableField& bField, const std::vector<std::string>& aModSizeList);
  void SetTexts();
  // The reference module taken from the list, the sizes from the modules (or the counts from the sizes), the
  // counts' lower limit, the enabling and the area.
  void Refresh();
  // Told after the user chose another reference module (the table's module text already changed).
  std::function<void()> OnModuleChosen;

  QLabel* RequiredArea() const { return fReqArea; }
  QLabel* SensitiveArea() const { return fSensitiveArea; }
  QLineEdit* LengthEdit() const { return fLength; }
  QComboBox* OriginCombo() const { return fOrigin; }

 private:
  TFormAnc& fHost;
  TTableSizesIds fIds;
  TShdTableField* fField = nullptr;
  std::vector<std::string> fModSizeList;
  QWidget* fPage = nullptr;
  TFieldModuleRows fMod;
  QLineEdit* fNModLength = nullptr;
  QLineEdit* fNModHeight = nullptr;
  std::pair<QToolButton*, QToolButton*> fNModLengthUpDown, fNModHeightUpDown;
  QLineEdit* fModSpacingX = nullptr;
  QLineEdit* fModSpacingY = nullptr;
  QLineEdit* fHeight = nullptr;
  QLineEdit* fLength = nullptr;
  QLabel* fSensitiveArea = nullptr;
  QLabel* fReqArea = nullptr;
  QLineEdit* fFrame[4] = {};
  QComboBox* fOrigin = nullptr;
};

}  // namespace tarvik::ui
