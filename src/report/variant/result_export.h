#pragma once
// The yearly results of a variant as lines to paste into a spreadsheet: chosen parameters of the variant (their
// three title lines and their value) and chosen result variables (their name, unit and yearly value), separated by
// the program's list separator, so that the lines of several variants can be collected under one header. The
// energy unit is the export's own: the program's display units are left as they are.
#include <memory>
#include <string>
#include <vector>

#include "project/variant/result_export_choice.h"
#include "simvars/month_table.h"
#include "simvars/par_simul.h"
#include "simvars/var_ident.h"
#include "util/text/units.h"

namespace tarvik {

class TLossDiagramPlot;
class TVCalcul;

// The parameters the export offers for the variant: those marked for export that matter for it and have a label,
// in identifier order.
std::vector<tParIdent> ExportableParams(const TVCalcul& aVariant);
// The four lines (CR LF between them, none at the end): titles 1 / "Results" / names, titles 2 / units, titles 3,
// values; aSeparator after every field.
std::string YearlyResultsLines(const TVCalcul& aVariant, const TResultExportChoice& aChoice, char aSeparator);
// A yearly value with aNSignif significant digits and at most 3 decimals (aNSignif - 1 for a factor).
std::string ExportValueText(double aValue, int aNSignif, bool aFactor);

// One monthly result table of the variant as separated text (its layout row by row: titles, months, the year);
// the custom table (mtGDPB_Custom) takes aCustomTitle and the variables aCustomColumns. Empty when the variant has
// no results or the table no column.
std::string MonthlyTableText(TVCalcul& aVariant, tMonthTableIdent aTable, const std::string& aCustomTitle,
                             const std::vector<TVarIdent>& aCustomColumns, char aSeparator);
// The variant's loss diagram for the period as separated text: each stage and loss with its value, unit and share.
// Empty without results.
std::string LossDiagramValuesText(TVCalcul& aVariant, char aSeparator);
// The loss diagram the export copies as a picture: titled with the variant's comment, "over the whole year" under
// it, energies in aEnergyUnit, percentages with aPCNDec decimals (negative: the diagram's own). Null without results.
std::unique_ptr<TLossDiagramPlot> ExportLossDiagramPlot(TVCalcul& aVariant, tUnitIdent aEnergyUnit, int aPCNDec = -1);

// The names of a choice as the preferences keep them ("GlobHor;E_Grid;"), and read back: the names up to the
// first that is no variable (parameter).
std::string VarNamesField(const TVarIdentSet& aVars);
TVarIdentSet VarNamesFromField(const std::string& aField);
std::string ParNamesField(const std::vector<tParIdent>& aParams);
std::vector<tParIdent> ParNamesFromField(const std::string& aField);

}  // namespace tarvik
