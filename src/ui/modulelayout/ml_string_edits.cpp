/*
 * Gives a single module a string, takes it away, or exchanges the strings of two modules. Each
 * edit checks its conditions first and then works through the module's own attribution calls.
 * Because a module can carry a string's number without holding a place in it, success is read back
 * from the module and its circuit, and a failed attempt is undone. Attributing and removing also
 * update the table's layout state.
 */
#include "ui/modulelayout/ml_string_edits.h"

#include <algorithm>

#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/ml_table.h"
#include "project/modulelayout/module_layout.h"
#include "util/core/error_rec.h"
#include "util/core/log.h"

namespace tarvik::ui {

namespace {

// The module's string given with the first free place, no warning for a module of another string, no string
// guessed when none is given.
constexpr uint32_t kMLEditSetOptions = 1u | 2u | 4u | 16u;
constexpr uint32_t kMLEditSwapOptions = 1u | 2u | 16u;

// The number in the module is only a claim, which the circuit owning that string has to confirm.
// Without a table, a layout or a matching circuit the answer is no.
bool MLEditHoldsItsPlace(const TModule& aModule) {
  const TModuleLayout* l = aModule.Table != nullptr ? aModule.Table->Layout() : nullptr;
  const TInvCircuit* c = l != nullptr ? l->InvCircuitByString(aModule.NoStringPar) : nullptr;
  return c != nullptr && c->HoldsModule(aModule, aModule.NoStringPar);
}

// An error-free return is not enough: the module must also carry the string asked for and really
// hold a place there.
bool MLEditTookPlace(const tErrorRec& aRec, const TModule& aModule, int32_t aNoString) {
  return aRec.HasNoFatalError() && aRec.IValue >= 0 && aModule.NoStringPar == aNoString && MLEditHoldsItsPlace(aModule);
}

}  // namespace

TMLAttribResult MLAttributeModule(TModuleLayout& bLayout, int32_t aNoTable, int32_t aNoModule, int32_t aNoString) {
  TMLAttribResult result;
  TMLTable* table = bLayout.MLTable(aNoTable);
  TModule* module = table != nullptr && aNoModule >= 1 ? table->Module(aNoModule) : nullptr;
  const int32_t string = aNoString > 0 ? aNoString : bLayout.InvCircuits.NoStrElecSel;
  if (module == nullptr || module->Suppressed || string < 1) return result;
  // A module that has a string is not moved to another one here; its attribution has to be removed
  // first.
  if (module->NoStringPar > 0) {
    if (module->NoStringPar != string) {
      result.Outcome = tMLAttribOutcome::InOtherString;
      result.Other = module->NoStringPar;
    }
    return result;
  }
  const tErrorRec orient = module->VerifOrientAttrib(string);
  // Only this verdict ends the attempt at this point; whatever else is wrong is left to the
  // attribution below.
  if (orient.ErrCode == efMLS_OrientStringNETable) {
    const TInvCircuit* c = bLayout.InvCircuitByString(string);
    result.Outcome = tMLAttribOutcome::OrientationMismatch;
    // The circuit takes the string's position within itself, from 1: string 7 of a circuit that
    // begins at 5 is its third.
    result.StringOrient = c != nullptr ? c->NoOrientEff(string - c->NoStringBeg + 1) : 0;
    result.TableOrient = table->NoOrientEff();
    return result;
  }
  const tErrorRec rec = module->SetStringAttrib(kMLEditSetOptions, string);
  // What the attribution refused or warned of goes to the log, the message box telling only the full string.
  if (rec.HasErrorOrWarning()) WriteLogMsg(rec.EMessage, "TModuleLayoutForm", "SetStringValues", ltNorm);
  if (rec.IValue < 0 || !MLEditTookPlace(rec, *module, string)) {
    // A refused module is left without string, as it came.
    if (module->NoStringPar != 0) module->ClearStringAttrib(false);
    // A negative IValue is what tells a full string from the other failures.
    result.Outcome = rec.IValue < 0 ? tMLAttribOutcome::StringComplete : tMLAttribOutcome::Nothing;
    return result;
  }
  // The state is only moved up to the strings stage; a table already at mlDefStrings or beyond
  // keeps its state.
  if (table->ModLayoutState < mlDefStrings)
    table->ModLayoutState = table->NModulesDef() == table->NModulesAttr() ? mlDefStrings : mlBegStrings;
  result.Outcome = tMLAttribOutcome::Attributed;
  return result;
}

bool MLRemoveAttribution(TModuleLayout& bLayout, int32_t aNoTable, int32_t aNoModule) {
  TMLTable* table = bLayout.MLTable(aNoTable);
  TModule* module = table != nullptr && aNoModule >= 1 ? table->Module(aNoModule) : nullptr;
  if (module == nullptr || module->NoStringPar < 1) return false;
  module->ClearStringAttrib(true);
  table->ModLayoutState = table->MinModLayoutState(mlBegStrings);
  return true;
}

bool MLSwapStrings(TModule& bA, TModule& bB) {
  if (&bA == &bB) return false;
  // Both numbers are read before the places are freed, since they are the targets of the exchange
  // and also the way back.
  const int32_t a = bA.NoStringPar, b = bB.NoStringPar;
  if (a < 1 || b < 1 || a == b) return false;
  // Stricter than a single attribution, as a mere warning is enough to refuse the swap.
  if (!bA.VerifOrientAttrib(b).HasNoErrorOrWarning() || !bB.VerifOrientAttrib(a).HasNoErrorOrWarning()) return false;
  if (!MLEditHoldsItsPlace(bA) || !MLEditHoldsItsPlace(bB)) return false;
  // Both places are freed before either is taken: with two full strings, the first module would
  // otherwise find no room in the other's.
  bA.ClearStringAttrib(false);
  bB.ClearStringAttrib(false);
  const tErrorRec toB = bB.SetStringAttrib(kMLEditSwapOptions, a);
  const bool bTook = MLEditTookPlace(toB, bB, a);
  // The second module is tried only once the first has its place; a failure of either falls
  // through to the restoring below.
  if (bTook) {
    const tErrorRec toA = bA.SetStringAttrib(kMLEditSwapOptions, b);
    if (MLEditTookPlace(toA, bA, b)) return true;
  }
  // Both places were free a moment ago: each module takes its own back.
  bA.ClearStringAttrib(false);
  bB.ClearStringAttrib(false);
  (void)bA.SetStringAttrib(kMLEditSwapOptions, a);
  (void)bB.SetStringAttrib(kMLEditSwapOptions, b);
  return false;
}

}  // namespace tarvik::ui
