#pragma once
// What the automatic attribution's window offers for the layout at hand, and the settings it then corrects: the
// table-to-table choices need tables to go to, the aligned and continued modes run along rows from a bottom
// corner, a string aligned in rows must fit the narrowest table, one module row per input needs rows and room.
// Qt-free; the window applies the answer to its buttons.
#include <cstdint>

#include "util/tags/enum_codes.h"

namespace tarvik {
class TModuleLayout;
class TStringsAttrib;
}  // namespace tarvik

namespace tarvik::ui {

struct TMLAttribFacts {
  int32_t TablesInOrient = 0;       // tables of the orientation shown
  int32_t ModulesInString = 1;      // the longest string over the inputs
  int32_t FewestModuleColumns = 1;  // the narrowest table's module columns
  bool RowPerMPPTFits = false;      // every table of the orientation has 2 rows or more, and room for an input
};

struct TMLAttribOffer {
  bool TablesGroup = false;    // the table-to-table settings
  int32_t TablesOffered = 1;   // how many of the 2 .. 5 tables buttons (1: none)
  bool TablesMode = false;     // the table-to-table mode (4 tables or more)
  bool TopOrigins = true;      // the two top corners of the modules
  bool VerticalModules = true; // modules running up columns
  bool LeftToRightModes = true;  // the aligned and continued buttons shown (hidden going back and forth upwards)
  bool AlignedMode = true;     // the aligned mode
  bool RowPerMPPT = false;     // one module row per input
  bool ModuleRowsChoice = true;  // 2 .. 5 rows and the remaining modules (not with a row per input)
  bool BackAndForthModules = true;
};

TMLAttribFacts MLAttribFacts(const TModuleLayout& aLayout);

// The offer for these facts, with the settings corrected to it.
TMLAttribOffer MLAttribOffer(const TMLAttribFacts& aFacts, TStringsAttrib& bSettings);

}  // namespace tarvik::ui
