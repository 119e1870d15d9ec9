#pragma once
// The program's currencies in a combo box, as every dialog with prices shows them: the list filled and the
// currency of a code selected (a code the list lacks offered for adding), and the currency the user chose made the
// current one (refused, with a message, while it is not defined).
#include <string>

class QComboBox;
class QWidget;

namespace tarvik::ui {

// Fills aBox with one entry per currency ("code - name", the currency's number as the entry's data) and selects
// the last whose code is exactly aCode. A code no currency has (however written) makes the user asked whether to
// add it: on Yes a currency of that code, named by the text of "CurrencyName" and at rate 1, is appended (not
// valid, nor shown, until the user defines it). aSetCurrent: the selected currency, or the first when none is,
// becomes the list's current one. Nothing without a box.
void SetCurrencyList(QWidget* aParent, QComboBox* aBox, bool aSetCurrent, const std::string& aCode);

// The currency selected in aBox made the current one: true, with the list's ChangeFactor the factor by which the
// caller converts its amounts (and then sets back to 1). A currency not defined (not valid) is refused: with
// aMess the user is told, the former currency is selected again, ChangeFactor is 1 and the result is false.
bool ChangeCurrency(QWidget* aParent, QComboBox* aBox, bool aMess);

// The message of a currency that is not defined.
std::string CurrencyNotDefinedText(const std::string& aCode);

}  // namespace tarvik::ui
