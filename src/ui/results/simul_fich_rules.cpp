/*
 * Carries the output file definition from the variant into a TSimulFichEdit and back, with no
 * window involved. PrepareOutputDefinition starts from a fresh definition, lays the stored one
 * over it and fits its units. While the dialog edits, the separators live in NoSepar and
 * DecimalComma; the definition's own characters follow only when ApplySeparators runs.
 * StoreOutputDefinition calls it before writing the block and the variant's switch.
 */
#include "ui/results/simul_fich_rules.h"

#include "project/variant/vcalcul.h"
#include "util/tags/opaque_block.h"

namespace tarvik::ui {

// A stored character outside the list, such as '|', gives 1, and ApplySeparators then turns 1 into
// ';': OK replaces the odd character.
int SeparatorIndexOf(char16_t aSeparator) {
  switch (aSeparator) {
    case u',': return 2;
    case u'\t': return 3;
    case u' ': return 4;
    default: return 1;
  }
}

char16_t SeparatorOfIndex(int aIndex) {
  switch (aIndex) {
    case 2: return u',';
    case 3: return u'\t';
    case 4: return u' ';
    default: return u';';
  }
}

bool DecimalCommaOf(char16_t aDecimalSep, bool aCurrent) {
  if (aDecimalSep == u',') return true;
  if (aDecimalSep == u'.') return false;
  return aCurrent;
}

TVarIdentSet DefaultOutputVars(std::string_view aRemembered) {
  TSimulFich remembered;
  remembered.GetVariablesFromText(aRemembered, nullptr);
  if (!remembered.VarIdentWr.empty()) return remembered.VarIdentWr;
  return {viGlobInc, viGlobEff, viEArray, viE_Grid, viE_Avail, viPR};
}

tUnitIdent OutputUnitFor(tUnitVarType aQuantity, tVarAcc aPeriod, tUnitIdent aUnit) {
  // A unit the period offers is the user's choice and stays: converting it again (a monthly MWh has no monthly
  // counterpart in the list) would change it at every opening.
  for (const tUnitIdent o : TUnits::GetComboUnits(aQuantity, aPeriod, 0))
    if (o == aUnit) return aUnit;
  // Otherwise the unit the period's list shows for it, as the dialog's unit lists are filled.
  TUnitChooser list;
  const tUnitIdent u = TUnits::SetCombo(&list, nullptr, aQuantity, aPeriod, aUnit, 0, true);
  return list.ItemUnits.empty() ? aUnit : u;
}

void FitOutputUnits(TSimulFich& bDef, bool aWattToKilo) {
  const tVarAcc p = bDef.TypeValW;
  bDef.UnitWR = OutputUnitFor(tUnitVarType::vtIrrad, p, bDef.UnitWR);
  bDef.UnitWE = OutputUnitFor(tUnitVarType::vtEnergy, p, bDef.UnitWE);
  bDef.UnitWH = OutputUnitFor(tUnitVarType::vtHead, p, bDef.UnitWH);
  bDef.UnitWF = OutputUnitFor(tUnitVarType::vtFlowR, p, bDef.UnitWF);
  if (!aWattToKilo) return;
  // Tested after the fitting, so that a unit which only became W for this period is caught as
  // well.
  if (bDef.UnitWE == uiW) bDef.UnitWE = uikW;
}

void PrepareOutputDefinition(const TVCalcul& aVariant, int aMode, std::string_view aProjectFile,
                             std::string_view aVariantFile, const std::string& aFolder, std::string_view aDataPath,
                             TSimulFichEdit& bEdit) {
  TSimulFich& d = bEdit.Def;
  TSimulFich fresh(nullptr, aDataPath);
  d.CopyInst(fresh);
  d.VarIdentWr.clear();
  bool stored = false;
  if (!aVariant.SimulFich.IsEmpty()) {
    // Read into a separate object: a block that fails halfway leaves the fresh definition in d
    // untouched.
    TSimulFich read(nullptr, aDataPath);
    if (!ReadSimulFichBlock(aVariant.SimulFich, read).HasFatalError()) {
      d.CopyInst(read);
      stored = true;
    }
  }
  d.SetParentObj(const_cast<TVCalcul*>(&aVariant));
  if (!aFolder.empty()) d.NomChemin = aFolder;
  if (d.ASCIIFmt != kSimulFichSeparated && d.ASCIIFmt != kSimulFichFixedWidth) d.ASCIIFmt = kSimulFichSeparated;
  d.NomFichWr = d.NomFichWRDefault(aProjectFile, aVariantFile);
  if (aMode == kSimulFichFromBatch) d.SetOutputOn(true);
  FitOutputUnits(d, !stored);
  bEdit.NoSepar = SeparatorIndexOf(d.Separateur);
  bEdit.DecimalComma = DecimalCommaOf(d.DecimalSep, bEdit.DecimalComma);
}

void ApplySeparators(TSimulFichEdit& bEdit) {
  // With commas for both uses, the values 1.5 and 2.5 would be written 1,5,2,5 and read as four
  // fields. The choice itself is reset, so going back to ';' does not bring the decimal comma
  // back.
  if (bEdit.NoSepar == 2) bEdit.DecimalComma = false;
  bEdit.Def.Separateur = SeparatorOfIndex(bEdit.NoSepar);
  bEdit.Def.DecimalSep = bEdit.DecimalComma ? u',' : u'.';
}

bool StoreOutputDefinition(TSimulFichEdit& bEdit, const TVarIdentSet& aVars, TVCalcul& bVariant) {
  TSimulFich& d = bEdit.Def;
  d.VarIdentWr = aVars;
  ApplySeparators(bEdit);
  // Block and switch are both noted before the writing below replaces them; the returned answer
  // compares against these copies.
  const TOpaqueBlock before = bVariant.SimulFich;
  const bool switchBefore = bVariant.isSimulFichDefined();
  // Only the definition's own output flag is kept with it: the silent flag belongs to a batch's run.
  d.SetSilent(false);
  WriteSimulFichBlock(d, bVariant.SimulFich, 2);
  bVariant.SetBit(kVCBitSimulFich, d.UsesHourlyFile());
  return before.Lines != bVariant.SimulFich.Lines || switchBefore != bVariant.isSimulFichDefined();
}

}  // namespace tarvik::ui
