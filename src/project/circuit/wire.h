#pragma once
// Wires and cables of the system circuit. A wire is a conductor material and a cross-section (a standard one or a
// custom one), or directly a resistance per length; a cable is a length of a wire, or a resistance given
// directly. TWire's class-level operations are the program's table of standard wire sections numbered 1 to 33
// (the AC wiring of the array, the mismatch tools): section, resistance per length, admissible current and the
// smallest section for a current.
//
// Units: resistivity in mΩ·mm²/m, section in mm², resistance per length in mΩ/m, length in m, resistance in Ω.
// The quantities are plain numbers in these units, not value-uncertainty-unit records: a unit a file gives is
// converted when read, so the figure is the same and is written back as a quantity in the unit above; only an
// uncertainty, which no wiring computation uses, is not kept. The reads of CrossSection and ResPerLength store
// nothing, so that looking at a wire (the circuit's table, a comparison) never changes it: what those stored
// values were for is done where it matters, the custom section taking the standard one when the section is
// switched to custom (SetStdCrosSect), the custom resistance per length the computed one when switched on
// (SetCustomResPerLength). ToString names the units in ASCII for the log ("mOhm/m", "mm2", "mOhm.mm2/m").
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The conductor materials (TWireMaterial: wmDefault, wmCopper, wmAluminium, wmCustomResistivity) are the array's.
#include "project/array/main_array.h"
#include "util/core/error_rec.h"
#include "util/tags/tagged_object.h"

namespace tarvik {

enum class TCurrent : uint8_t { cuNone, cuAC, cuDC };

enum TStdCrossect : uint8_t {
  scsNone,
  scsCustom,
#define TARVIK_STD_CROSSECT(id, mm2, name) id,
#include "project/circuit/std_crossects.def"
#undef TARVIK_STD_CROSSECT
  scsSomething
};

// The section in mm² of a standard value; not a number for scsNone, scsCustom and scsSomething.
double StdCrossectSection(TStdCrossect aStd);
// "Custom", "1.5 mm²", "0000 AWG"; empty for scsNone and scsSomething.
std::string StdCrossectName(TStdCrossect aStd);
// The standard value of wire number 1..33; scsNone outside.
TStdCrossect StdCrossectOfWireNo(int32_t aNoWire);
bool IsISOStdCrossect(TStdCrossect aStd);
bool IsAWGStdCrossect(TStdCrossect aStd);

// Stored inside its cable's block ("CableType"): its resistance per length when set directly, else its material
// (or custom resistivity) and its section (standard or custom).
class TWire : public TCompositeTaggedObject {
 public:
  TWire() = default;
  TWire(TWireMaterial aMaterial, TStdCrossect aStd) : fMaterial(aMaterial), fStdCrossect(aStd) {}
  // The wire of a wire number; 35 mm² for a number outside 1..33.
  TWire(TWireMaterial aMaterial, int32_t aNoWire);
  TWire(const TWire& aSource) : TCompositeTaggedObject() { *this = aSource; }
  TWire& operator=(const TWire& aSource);

  std::string_view ClassName() const override { return "TWire"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TWire>(); }
  // The lines at NSPIndent + 2 (circuit_node.cpp tells why); the block read as a tag tree.
  int Write(TDOSStr& aStream) override;
  tErrorRec Read(TDOSStr& aStream) override;
  // The wire's tags: those the node lacks stay empty rather than taking the default wire's.
  tErrorRec ReadTagReader(const TTagReader& aNode) override;

  // ---- The table of standard sections (no instance) ----
  static double Section(int32_t aNoWire);  // mm², the number clamped to 1..33
  static double MaterialResistivity(TWireMaterial aMaterial);  // mΩ·mm²/m
  static double SpecResistance(int32_t aNoSection, TWireMaterial aMaterial);  // mΩ/m
  static double Resistance(int32_t aNoSection, double aLength, TWireMaterial aMaterial);  // mΩ
  static double MaxCurrent(TWireMaterial aMaterial, int32_t aNoWire);  // A
  static int32_t NoSectionMin(double aCurrent, TWireMaterial aMaterial);
  static int32_t NoSectionSup(double aSection);

  // ---- One wire ----
  double Resistivity() const;  // mΩ·mm²/m
  void SetResistivity(double aValue);
  TWireMaterial Material() const { return fMaterial; }
  void SetMaterial(TWireMaterial aMaterial);
  double CrossSection() const;  // mm²
  void SetCrossSection(double aValue);
  TStdCrossect StdCrosSect() const { return fStdCrossect; }
  // Switched to scsCustom from a standard section, the custom section starts from that standard one.
  void SetStdCrosSect(TStdCrossect aStd);
  // mΩ/m; not a number for a wire without a positive section (no resistance can be told from it).
  double ResPerLength() const;
  void SetResPerLength(double aValue);
  bool CustomResPerLength() const { return fCustomResPerLength; }
  void SetCustomResPerLength(bool aOn);
  bool IsEqual(const TWire& aReference) const;
  std::string ToString() const;

 private:
  bool fCustomResPerLength = false;
  double fResistancePerLength = 0;  // mΩ/m
  double fResistivity = 0;          // mΩ·mm²/m, with wmCustomResistivity
  double fCrossSection = 0;         // mm², with scsCustom
  TWireMaterial fMaterial = wmCopper;
  TStdCrossect fStdCrossect = scsISO60228_35;
};

// Stored inside its node's block ("CableDefinition"): its resistance when given directly, else its length and
// its wire.
class TCable : public TCompositeTaggedObject {
 public:
  TCable() = default;
  TCable(const TCable& aSource) : TCompositeTaggedObject() { *this = aSource; }
  TCable& operator=(const TCable& aSource);

  std::string_view ClassName() const override { return "TCable"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TCable>(); }
  // The lines at NSPIndent + 2 (circuit_node.cpp tells why); the block read as a tag tree.
  int Write(TDOSStr& aStream) override;
  tErrorRec Read(TDOSStr& aStream) override;
  // A cable that states only its resistance is a custom one.
  tErrorRec ReadTagReader(const TTagReader& aNode) override;
  double Length() const { return fLength; }
  void SetLength(double aLength) {
    fLength = aLength;
    fCustomResistance = false;
  }
  // Ω; not a number when the wire cannot tell one.
  double Resistance() const;
  void SetResistance(double aOhm) {
    fResistance = aOhm;
    fCustomResistance = true;
  }
  bool CustomResistance() const { return fCustomResistance; }
  void SetCustomResistance(bool aOn);
  const TWire& WireType() const { return fWireType; }
  // The wire itself, for its own setters: unlike SetWireType it leaves a custom resistance as it is.
  TWire& EditWireType() { return fWireType; }
  void SetWireType(const TWire& aWire) {
    fWireType = aWire;
    fCustomResistance = false;
  }
  // The length that gives aOhm with the wire (the resistance itself with a custom resistance).
  void SetLengthForResistance(double aOhm);
  // Joule loss (W) and voltage drop (V) at a current (A).
  double PowerLoss(double aCurrent) const { return aCurrent * aCurrent * Resistance(); }
  double VoltageDrop(double aCurrent) const { return aCurrent * Resistance(); }
  bool IsEqual(const TCable& aReference) const;
  std::string ToString() const;

 private:
  double fResistance = 0;
  bool fCustomResistance = false;
  double fLength = 0;
  TWire fWireType;
};

}  // namespace tarvik
