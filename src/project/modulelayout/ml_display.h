#pragma once
// Developer descriptions of the module layout's objects, for the log and for the texts of failed checks: one
// block per known bit of the option set, in ascending bit order (other bits ignored, an empty text when none is
// known). Labels are the field names, values as the fields hold them; lines end with a carriage return and a
// line feed. Nothing is changed.
#include <cstdint>
#include <string>

namespace tarvik {

class TInvCircuit;
class TMLTable;
class TModule;
class TModuleLayout;
class TStringsAttrib;
class TSubRect;
class TInvCircuits;
class TModules;

// The layout keeps its lists as members of their owners; these name a list for its own description.
struct TMLTables {
  const TModuleLayout& Layout;  // its table list
};

// An area of a table: bits 0 its name, 1 and 2 its kind (on its own line or after the name), 4 its size and
// origin, 5 its outline.
std::string DisplayStr(const TSubRect& aRect, int32_t aOpt);
// Bits 0 the model of the PV module it stands for, 1 and 2 its kind and attribution, 4 the place in the table, 5 its outline in the table, 8 the corner shade states as
// the grid of the module's sub-modules (its last line first) with each sub-module's shaded area.
std::string DisplayStr(const TModule& aModule, int32_t aOpt);
// Bit 4: every module's corner grid.
std::string DisplayStr(const TModules& aModules, int32_t aOpt);
// Bits 0 the name and identity, 1 the numbers and size, 2 the sub-array, module sizes and fill parameters, 3 the
// module list, 4 the shades, 5 the corners of sub-module aNoSub, 6 the counts on one line, 7 the sub-modules'
// corner numbers, 8 the layout's plane values and the table's areas and powers at the shading hour, 9 its shading
// factors with the diffuse and albedo ones of its orientation. Empty for a table outside a layout; the last line
// end is removed.
std::string DisplayStr(const TMLTable& aTable, int32_t aOption, int32_t aNoSub);
// The table list. Bits 0 to 3 each table's own description with those bits; 12 the tables of line aParam of
// orientation 1; 16 the tables' orientations, lines, columns, scene and plot origins and states; 17 their scene
// fields; 18 their module counts and string ranges; 19 every module with its attribution.
std::string DisplayStr(TMLTables aTables, int32_t aOptions, int32_t aParam);
// Bits 1 the input's place in the array, 4 its places in rows of 32 (table and index of each module).
std::string DisplayStr(const TInvCircuit& aCircuit, int32_t aOptions);
// Bit 4: the table of the layout's inputs.
std::string DisplayStr(const TInvCircuits& aCircuits, int32_t aOptions);
// Semicolon-separated for a spreadsheet, one column per orientation (bits 1 to 3 with the whole system first):
// bits 0 the plane values of the shading hour, 1 areas and powers, 2 power losses, 3 loss factors, 4 each input's
// powers, areas and shaded sub-modules, 8 the inputs chosen, 12 the overall state and each table's, 13 the
// orientations of the sub-arrays, tables, inputs and the scene's fields.
std::string DisplayStr(const TModuleLayout& aLayout, int32_t aOpt);
// Bits 0 the table walk's settings, 1 the module walk's, 3 where the table walk stands.
std::string DisplayStr(const TStringsAttrib& aAttrib, int32_t aOption);

}  // namespace tarvik
