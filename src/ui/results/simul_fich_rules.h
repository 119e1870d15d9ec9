#pragma once
// What the output file dialog computes, without a window: the separators as the list offers them, the units
// fitted to the period of the values, the definition prepared at opening from the variant's stored one, and the
// definition written back into the variant.
#include <string>
#include <string_view>

#include "simulation/output/simul_fich.h"
#include "simvars/var_ident.h"
#include "util/text/units.h"

namespace tarvik {
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

// The dialog is opened by the simulation dialog (the file may be switched off) or by the batch dialog (a batch
// needs the file).
inline constexpr int kSimulFichFromSimulation = 1;
inline constexpr int kSimulFichFromBatch = 2;

// The field separators of the list: 1 ";", 2 ",", 3 tab, 4 space; any other stored character shows as ";".
int SeparatorIndexOf(char16_t aSeparator);
char16_t SeparatorOfIndex(int aIndex);
// Whether a stored decimal separator is the comma: ',' yes, '.' no, any other character leaves aCurrent.
bool DecimalCommaOf(char16_t aDecimalSep, bool aCurrent);

// The variables a definition without any starts with: the remembered choice of the last definition (the
// preference text, see TSimulFich::VariablesText), else the plane's global, the effective global, the array's and
// the grid's energies, the available energy and the performance ratio.
TVarIdentSet DefaultOutputVars(std::string_view aRemembered);

// A unit of a quantity for values of a period: the unit itself when the period's list offers it, else its
// counterpart of that period when offered (the program's scale: a monthly kWh is an hourly W), else the list's
// first unit; unchanged for a quantity without list.
tUnitIdent OutputUnitFor(tUnitVarType aQuantity, tVarAcc aPeriod, tUnitIdent aUnit);
// The four units of the definition fitted to its period. aWattToKilo: a power in W becomes kW (the files' figures
// would be too long), as it does for a new definition and whenever the user changes the period.
void FitOutputUnits(TSimulFich& bDef, bool aWattToKilo);

// The definition the dialog edits, and the two choices it shows besides the definition's own fields.
struct TSimulFichEdit {
  TSimulFich Def;
  int NoSepar = 1;
  bool DecimalComma = false;
};
// At opening: a copy of the variant's stored definition (a new one in aDataPath's output folder when it has none
// or it cannot be read), its folder aFolder (empty: the default one), a name proposed afresh (free in the folder,
// from the project and variant files), the output forced on from a batch, the units fitted to the period, the
// separators read from the stored characters, and a layout outside the two known ones taken as separated fields.
void PrepareOutputDefinition(const TVCalcul& aVariant, int aMode, std::string_view aProjectFile,
                             std::string_view aVariantFile, const std::string& aFolder, std::string_view aDataPath,
                             TSimulFichEdit& bEdit);
// The separators of the choices: a comma that separates the fields forces the decimal point.
void ApplySeparators(TSimulFichEdit& bEdit);
// OK: the definition takes the chosen variables and separators and is written into the variant, whose output
// switch follows the definition's. Whether the variant's stored definition or switch changed.
bool StoreOutputDefinition(TSimulFichEdit& bEdit, const TVarIdentSet& aVars, TVCalcul& bVariant);

}  // namespace tarvik::ui
