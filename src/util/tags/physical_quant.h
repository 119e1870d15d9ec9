#pragma once
// Physical quantities: a value with its absolute uncertainty and its unit, the text form stored in object files
// ("12.5 ±0.2 kWh"), conversion between units of one kind, the tag element that stores a quantity field as one
// tag line, and the program-wide lookups from unit names, kinds and multipliers built from the unit table.
//
// Stored texts carry the fixed (untranslated) unit names, so a file written in one interface language reads
// back unchanged in any other; the reader also accepts display names of the language in use and unit
// identifiers ("mOhm").
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "util/core/error_rec.h"
#include "util/tags/tag_elem.h"
#include "util/text/units.h"

namespace tarvik {

struct TPhysicalQuant {
  double Value = 0;             // in the unit UnitId
  double Uncert = 0;            // absolute uncertainty in the same unit (0 = none)
  tUnitIdent UnitId = uiNone;   // uiNone = no unit

  TPhysicalQuant() = default;
  TPhysicalQuant(double aValue, tUnitIdent aUnit) : Value(aValue), UnitId(aUnit) {}
  TPhysicalQuant(double aValue, double aUncert, tUnitIdent aUnit) : Value(aValue), Uncert(aUncert), UnitId(aUnit) {}

  // The display name of the unit (translated), no brackets.
  std::string UnitString() const;
  // The stored text form: the value in the general number form ("." decimal, up to 15 significant digits),
  // " ±" and the uncertainty when it is above 1e-6 of the value, a space and the fixed unit name.
  std::string ToString() const;
  // The same with the value by ReStr(Value, aNCar, NDec), the uncertainty by ReStr(Uncert, 0, 3) and the display
  // name of the unit ("." decimal in any case).
  std::string ToString(uint8_t aNCar, uint8_t NDec) const;
  // The text form shown to the user: as ToString() with the display name of the unit.
  std::string DisplayString() const;
  // Reads a text form: "value", "value unit" or "value ±uncertainty unit" (words separated by single blanks).
  // Fields that the text does not give keep their value; an unknown unit name leaves UnitId. A value or
  // uncertainty that is not a number changes nothing and answers efGEN_InvalidNumberFormat: an error record rather
  // than an exception, so that the reader of a damaged object file reports the line and goes on.
  tErrorRec FromString(std::string_view aString);
  // The quantity in aNewUnit (value and uncertainty converted) when the units have the same kind, or unchanged
  // (the caller sees that the unit did not change). From no unit: the same numbers with the new unit.
  TPhysicalQuant ConvertTo(tUnitIdent aNewUnit) const;

  bool operator==(const TPhysicalQuant&) const = default;
};

// Not-set values of quantity fields (zero quantities); nothing writes them.
extern TPhysicalQuant ZeroQuant1, ZeroQuant2, ZeroQuant3;

// Same unit and values equal within 1e-6 relative.
bool SamePhysicalQuant(const TPhysicalQuant& a, const TPhysicalQuant& b);
// b converted to a's unit; same unit and values equal within the sum of the uncertainties or 1e-6 relative.
bool EquivPhysicalQuant(const TPhysicalQuant& a, const TPhysicalQuant& b);

// The general number form of a real with "." ("12.5", "1E-6", "1.5E20"): up to precision significant digits,
// the exponent form below 1E-5 and from 10 to the power precision.
std::string GeneralFloatStr(double x, int precision = 15);
// Reads a real written with "." (general or exponent form, optional sign); false for anything else.
bool TryReadFloat(std::string_view text, double& value);

// Display name -> unit, for the units with a display name in the language in use (a name shared by two units
// gives the later one). Built on first use per language.
class TUnitNames {
 public:
  using TDictionary = std::unordered_map<std::string, tUnitIdent>;
  static const TDictionary& GetInstance();
};
// Unit -> kind, and unit -> multiplier, for the units with a name.
class TUnitTypes {
 public:
  using TDictionary = std::unordered_map<tUnitIdent, tUnitVarType>;
  static const TDictionary& GetInstance();
};
class TUnitMultipliers {
 public:
  using TDictionary = std::unordered_map<tUnitIdent, double>;
  static const TDictionary& GetInstance();
};

// The unit of a stored or typed unit name: fixed name, display name of the language in use, or unit identifier
// ("kWh" as in UnitIdentStr); uiNone when none matches.
tUnitIdent UnitFromQuantName(std::string_view aName);

// The texts of a value edit box and its unit label for a quantity (4 significant digits, "." decimal), and the
// quantity they show back (a label that names no unit gives uiNone). The dialog adaptor is built on these.
void PhysQuantToEditTexts(const TPhysicalQuant& aQuant, std::string& aValueText, std::string& aUnitText);
tErrorRec PhysQuantFromEditTexts(std::string_view aValueText, std::string_view aUnitText, TPhysicalQuant& aQuant);

// Tag element of a quantity field: one line "Name=<ToString()>".
class TTagPhysicalQuant : public TTagElem {
 public:
  TTagPhysicalQuant(std::string ATagName, TPhysicalQuant* bQuant, int32_t aNSPIndent);
  ~TTagPhysicalQuant() override;
  std::string_view ClassName() const override { return "TTagPhysicalQuant"; }
  int WriteTag(TDOSStr& S) override;
  tErrorRec ReadTag(TDOSStr& S) override;
  void* GetVar() override { return fPhysicalQuant; }
  // The bound quantity := the zero quantity read from Field; an unreadable number is answered as an error
  // (the quantity then stays zero).
  tErrorRec SetVar() override;
  uint32_t GetVarSize() const override { return sizeof(TPhysicalQuant); }
  void CreateVar() override;
  void DestroyVar() override;

  TPhysicalQuant* fPhysicalQuant = nullptr;
};

}  // namespace tarvik
