#pragma once
// The editor's attribution of single modules to strings (a click or a stroke of the mouse on the electrical page)
// and the swap of the strings of two modules. Qt-free: the editor shows the refusals these return.
#include <cstdint>

namespace tarvik {
class TModule;
class TModuleLayout;
}  // namespace tarvik

namespace tarvik::ui {

enum class tMLAttribOutcome : uint8_t {
  Attributed,            // the module now holds a place of the string
  Nothing,               // no module, a suppressed one, no string chosen, or the module already in that string
  InOtherString,         // the module belongs to another string (Other: its number)
  OrientationMismatch,   // the string lies on another orientation than the module's table
  StringComplete,        // every module of the string is already attributed
};

struct TMLAttribResult {
  tMLAttribOutcome Outcome = tMLAttribOutcome::Nothing;
  int32_t Other = 0;          // InOtherString: the module's string
  int32_t StringOrient = 0;   // OrientationMismatch: the string's orientation and the table's
  int32_t TableOrient = 0;
};

// Module aNoModule of table aNoTable given string aNoString (0: the one chosen in the strings tree). The table
// then counts as having its strings begun, or defined once all its modules are attributed.
TMLAttribResult MLAttributeModule(TModuleLayout& bLayout, int32_t aNoTable, int32_t aNoModule, int32_t aNoString);

// The module's string taken away; the table's strings then at most begun. False when it had none.
bool MLRemoveAttribution(TModuleLayout& bLayout, int32_t aNoTable, int32_t aNoModule);

// The strings of two attributed modules exchanged. Refused, with nothing changed, when a module lacks a string,
// when either string lies on another orientation than the other module's table, or when a module does not hold
// its place in its string (a claim read from a file beyond the string's length): freeing both places first and
// then failing to take one of them would leave a module without its string. Should either new place still be
// refused, both modules take their own places back.
bool MLSwapStrings(TModule& bA, TModule& bB);

}  // namespace tarvik::ui
