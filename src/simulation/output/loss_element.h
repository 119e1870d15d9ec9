#pragma once
// One element of a loss diagram: a main energy of the column, a main loss or gain between two of them, a detail of
// a main loss, or a value kept only for the chaining and export. It names its simulation variable, the energies
// before and after its step and a few values of its own; its loss in percent and its arrow width follow.
//
// The diagram that owns the elements gives the scale of arrow widths through TLossScale (the drawing implements it).
#include <cstdint>
#include <string>

#include "simvars/var_ident.h"
#include "util/text/enum_info.h"
#include "util/text/units.h"

namespace tarvik {

// Scoped: the loan kinds of the economic evaluation use the same "lt" names.
enum class tLossType : uint8_t {
  ltNone,        // dropped by the tree builder
  ltUnused,      // kept and chained, not drawn
  ltMainEnergy,  // a main energy of the column
  ltMainPC,      // a main loss or gain between two main energies; its details are its children
  ltDetailPC,    // a detail of the preceding main loss
  ltAuxiliary    // read by the builder for its computations, never an element
};

enum tLossElementValue : uint8_t {
  ltvNone,
  ltvEnergyBefore,
  ltvEnergyAfter,
  ltvEnergySpec,
  ltvParamspec,
  ltvParamspec1,
  ltvParamspec2,
  ltvLossPC
};

// The horizontal scale of the diagram's axis, in energy units per millimetre (0 while not laid out).
class TLossScale {
 public:
  virtual ~TLossScale() = default;
  virtual double HorizontalScale() const = 0;
};

// The name of a kind without its "lt" prefix; empty for ltNone.
std::string LossTypeStr(tLossType aLossType);

class TLossElement {
 public:
  TLossElement(const TLossScale* aParent, TVarIdent aVarident, tLossType aLossType)
      : ParentObj(aParent), LossTypeL(aLossType), VaridentL(aVarident) {}

  // (after - before) x 100 / before; exactly 100 when the energy before is not above 1e-9.
  double LossPC() const;
  // after - before, in the element's unit.
  double LosskWh() const { return EnergyAfter - EnergyBefore; }
  // Arrow width in millimetres (negative for a loss); 0 while the diagram has no scale.
  double DXRLoss() const;
  // Options: 0 a multi-line diagnostic; bit 0 one record separated by "; ", bit 1 the same by line ends; bit 2 a
  // fixed-width line of seven columns; other options the empty text.
  std::string DisplayStr(int aOptions) const;
  // The value selected for comparisons.
  double Value(tLossElementValue aValue) const;

  const TLossScale* ParentObj = nullptr;
  tLossType LossTypeL = tLossType::ltNone;
  TVarIdent VaridentL = viNone;
  tUnitIdent UnitID = uikWh;
  double DYBefore = 0.0;
  double DYAfter = 0.0;
  int32_t LossOptions = 0;  // bit 0: DXLossSpec gives the arrow width; bits 1..4: display of grid energies
  double EnergyBefore = 0.0;
  double EnergyAfter = 0.0;
  double EnergySpec = 0.0;
  double ParamSpec = 0.0;
  double ParamSpec1 = 0.0;
  double ParamSpec2 = 0.0;
  double DXLossSpec = 0.0;
};

}  // namespace tarvik
